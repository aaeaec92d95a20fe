/*
 * Settles which tool buttons are checked after each click: every added button reports to one
 * handler, which fixes the states and then emits the group's signal.
 */
#include "platform/SpeedButtonGroup.h"

#include <QToolButton>

SpeedButtonGroup::SpeedButtonGroup(Kind kind, QObject *parent)
    : QObject(parent)
    , m_kind(kind)
{
}

void SpeedButtonGroup::addButton(QToolButton *button)
{
    button->setCheckable(true);
    // Qt's own exclusivity would not let a click raise the checked button.
    button->setAutoExclusive(false);
    button->setFocusPolicy(Qt::NoFocus);
    m_buttons << button;
    connect(button, &QToolButton::clicked, this, [this, button](bool checked) { buttonClicked(button, checked); });
}

QToolButton *SpeedButtonGroup::downButton() const
{
    for (QToolButton *button : m_buttons)
        if (button->isChecked())
            return button;
    return nullptr;
}

// The button has already toggled itself: `nowChecked` false means it was down.
void SpeedButtonGroup::buttonClicked(QToolButton *button, bool nowChecked)
{
    if (!nowChecked && m_kind == Kind::Radio)
        button->setChecked(true);
    // setChecked() does not emit clicked, so these calls cannot re-enter this handler.
    if (button->isChecked())
        for (QToolButton *other : m_buttons)
            if (other != button)
                other->setChecked(false);
    emit clicked(button);
}
