#pragma once

#include "ui_NewBmp.h"

#include <QDialog>

// The new-image-size dialog, shown without blocking.
class TNewBmp : public QDialog, public Ui::NewBmp
{
    Q_OBJECT

public:
    explicit TNewBmp(QWidget *parent = nullptr);
};
