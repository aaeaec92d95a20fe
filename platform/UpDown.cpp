/*
 * Keeps a clamped number and a line edit in step with each other. Presses on the arrows and the Up
 * and Down keys caught in the field both go through step(), the one place that emits changed().
 * Each write to the field that alters its text comes back through textChanged to
 * followBuddyText(), which reads the same number and writes nothing, so the loop ends there.
 */
#include "platform/UpDown.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>

namespace {

// Lets the Up and Down keys in the buddy step the arrows.
class BuddyKeys : public QObject
{
public:
    BuddyKeys(UpDown *upDown)
        : QObject(upDown)
        , m_upDown(upDown)
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Up || key == Qt::Key_Down) {
                m_upDown->step(key == Qt::Key_Up ? 1 : -1);
                // Swallowed, so the field does not act on the key as well.
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    UpDown *m_upDown;
};

}

UpDown::UpDown(QWidget *parent)
    : QWidget(parent)
{
}

void UpDown::setBuddy(QLineEdit *buddy)
{
    if (m_buddy)
        m_buddy->disconnect(this);
    m_buddy = buddy;
    if (!buddy)
        return;
    connect(buddy, &QLineEdit::textChanged, this, &UpDown::followBuddyText);
    buddy->installEventFilter(new BuddyKeys(this));
    writeBuddy();
}

void UpDown::setMin(int min)
{
    m_min = min;
    // The other limit gives way to keep min <= max: setMin(150) on 0 to 100 makes both 150, and
    // the position follows.
    m_max = std::max(m_max, m_min);
    setPosition(m_position);
}

void UpDown::setMax(int max)
{
    m_max = max;
    m_min = std::min(m_min, m_max);
    setPosition(m_position);
}

void UpDown::setPosition(int position)
{
    m_position = std::clamp(position, m_min, m_max);
    writeBuddy();
}

void UpDown::step(int delta)
{
    // At a limit the clamp gives back the same position, and neither the text nor the signal
    // follows.
    const int next = std::clamp(m_position + delta, m_min, m_max);
    if (next == m_position)
        return;
    m_position = next;
    writeBuddy();
    emit changed(m_position);
}

void UpDown::writeBuddy()
{
    if (m_buddy)
        m_buddy->setText(QString::number(m_position));
}

// Text that is empty, not a number or out of range leaves the position alone: typing 250 with a
// range of 0 to 100 passes 2 and 25, then stays at 25.
void UpDown::followBuddyText(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (ok && value >= m_min && value <= m_max)
        m_position = value;
}

QSize UpDown::sizeHint() const
{
    return {16, 21};
}

QRect UpDown::upArrowRect() const
{
    return QRect(0, 0, width(), height() / 2);
}

QRect UpDown::downArrowRect() const
{
    // The lower half takes the odd row: a height of 21 splits into 10 and 11.
    return QRect(0, height() / 2, width(), height() - height() / 2);
}

void UpDown::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    for (const int arrow : {1, -1}) {
        QStyleOptionButton button;
        button.initFrom(this);
        button.rect = arrow > 0 ? upArrowRect() : downArrowRect();
        button.state |= m_pressedArrow == arrow ? QStyle::State_Sunken : QStyle::State_Raised;
        style()->drawControl(QStyle::CE_PushButtonBevel, &button, &painter, this);
        QStyleOption glyph = button;
        glyph.rect = button.rect.adjusted(2, 1, -2, -1);
        style()->drawPrimitive(arrow > 0 ? QStyle::PE_IndicatorArrowUp : QStyle::PE_IndicatorArrowDown, &glyph,
                               &painter, this);
    }
}

// Like the native control, an arrow steps when it is pressed.
void UpDown::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_pressedArrow = upArrowRect().contains(event->position().toPoint()) ? 1 : -1;
    update();
    step(m_pressedArrow);
}

void UpDown::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_pressedArrow = 0;
    update();
}
