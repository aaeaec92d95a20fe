/*
 * Paints a round lamp from two stored values, its colour and whether it is lit. The setters only
 * record a new value and request a repaint; paintEvent derives all shades and sizes from the
 * current state.
 */
#include "platform/ComLed.h"

#include <QPainter>

namespace {

QColor brightColor(LampColor color)
{
    switch (color) {
    case LampColor::Red:
        return QColor(255, 0, 0);
    case LampColor::Yellow:
        return QColor(255, 255, 0);
    case LampColor::Green:
        return QColor(0, 255, 0);
    }
    return {};
}

}

ComLed::ComLed(QWidget *parent)
    : QWidget(parent)
{
}

void ComLed::setColor(LampColor color)
{
    if (m_color == color)
        return;
    m_color = color;
    update();
}

void ComLed::setLit(bool lit)
{
    if (m_lit == lit)
        return;
    m_lit = lit;
    update();
}

QSize ComLed::sizeHint() const
{
    return {25, 25};
}

void ComLed::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor bright = brightColor(m_color);
    // Darkening by 330 divides the brightness by 3.3, so an unlit red drops from 255 to about 77.
    const QColor face = m_lit ? bright : bright.darker(330);
    // The margin keeps the outline inside the widget: at 25 x 25 the side is 21, starting at 2.
    const int side = qMin(width(), height()) - 4;
    const QRectF lamp((width() - side) / 2.0, (height() - side) / 2.0, side, side);
    painter.setPen(QPen(QColor(64, 64, 64), 1.5));
    painter.setBrush(face);
    painter.drawEllipse(lamp);
    // A small highlight so an unlit lamp still reads as a lamp.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, m_lit ? 150 : 60));
    painter.drawEllipse(QRectF(lamp.left() + side * 0.25, lamp.top() + side * 0.2, side * 0.25, side * 0.2));
}
