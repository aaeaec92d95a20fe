#pragma once

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>

// A left click on a button, as the user gives it.
inline void click(QAbstractButton *button)
{
    QTest::mouseClick(button, Qt::LeftButton);
}

// Types `text` over everything in the field; an empty text clears it.
inline void typeOver(QLineEdit *field, const QString &text)
{
    field->selectAll();
    QTest::keyClicks(field, text);
    if (text.isEmpty())
        QTest::keyClick(field, Qt::Key_Delete);
}
