#include "app/NewBmpDlg.h"

TNewBmp::TNewBmp(QWidget *parent) : QDialog(parent)
{
    setupUi(this);
}
