#pragma once

#include "platform/Dialogs.h"

#include <QDialog>

class QComboBox;
class QFontDialog;

// The font dialog with the effects (underline, strike-out and a colour list) and an
// Apply button that reports the current choice while the dialog stays open.
class FontDialog : public QDialog
{
    Q_OBJECT

public:
    explicit FontDialog(const FontSelection &initial, QWidget *parent = nullptr);

    FontSelection selection() const;

signals:
    void applyClicked();

private:
    QFontDialog *m_fonts = nullptr;
    QComboBox *m_colors = nullptr;
};
