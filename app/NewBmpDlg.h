#pragma once

#include "ui_NewBmp.h"

#include <QDialog>

// The new-image-size dialog, shown without blocking. Its fields keep what
// was typed from one showing to the next. Enter is OK, Escape and the close
// box are Cancel.
class TNewBmp : public QDialog, public Ui::NewBmp
{
    Q_OBJECT

public:
    explicit TNewBmp(QWidget *parent = nullptr);

    // OK: a white picture of the typed size, named after the typed name,
    // becomes the main window's picture. A failure leaves the dialog shown.
    void BitBtn1Click();
    // Cancel: hides the dialog and changes nothing else.
    void BitBtn2Click();
};
