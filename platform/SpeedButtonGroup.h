#pragma once

#include <QList>
#include <QObject>

class QToolButton;

// Checkable tool buttons that work together like the classic speed buttons: a click on
// a button that is up puts it down and raises the others. A click on the button that is
// down keeps it down in a radio group and raises it where all buttons may be up. Either
// way `clicked` follows, after the buttons show their new state.
class SpeedButtonGroup : public QObject
{
    Q_OBJECT

public:
    enum class Kind { Radio, AllowAllUp };

    explicit SpeedButtonGroup(Kind kind, QObject *parent = nullptr);

    // The button becomes checkable and takes no keyboard focus, as speed buttons do.
    void addButton(QToolButton *button);
    const QList<QToolButton *> &buttons() const { return m_buttons; }

    // The button that is down, or nullptr when all are up.
    QToolButton *downButton() const;

signals:
    void clicked(QToolButton *button);

private:
    void buttonClicked(QToolButton *button, bool nowChecked);

    Kind m_kind;
    QList<QToolButton *> m_buttons;
};
