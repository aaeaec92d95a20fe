/*
 * Turns a widget's paint and mouse events into signals, leaving the drawing and the reactions to
 * whoever is connected.
 */
#include "platform/PaintBox.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

PaintBox::PaintBox(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents, !isEnabled());
}

void PaintBox::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::EnabledChange)
        setAttribute(Qt::WA_TransparentForMouseEvents, !isEnabled());
    QWidget::changeEvent(event);
}

void PaintBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The painter lives only for this call, so receivers must draw before they return.
    emit painting(painter);
}

void PaintBox::mousePressEvent(QMouseEvent *event)
{
    emit mousePressed(event->button(), event->modifiers(), event->position().toPoint());
}

// Qt sends this event in place of the second press, so it is reported as an ordinary press.
void PaintBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    emit mousePressed(event->button(), event->modifiers(), event->position().toPoint());
}

void PaintBox::mouseMoveEvent(QMouseEvent *event)
{
    emit mouseMoved(event->modifiers(), event->position().toPoint());
}

void PaintBox::mouseReleaseEvent(QMouseEvent *event)
{
    emit mouseReleased(event->button(), event->modifiers(), event->position().toPoint());
}
