#pragma once

#include "ui_AboutBox.h"

#include <QDialog>

// The about box: shown without blocking, centred on the screen the first
// time and where the user left it afterwards.
class TAboutBox : public QDialog, public Ui::AboutBox
{
    Q_OBJECT

public:
    explicit TAboutBox(QWidget *parent = nullptr);

    // Shows the box, or brings it to the front when it is shown already.
    void showInFront();
    void OKButtonClick();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool m_placed = false;
};
