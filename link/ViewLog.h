#pragma once

#include "ui_EepromLog.h"

#include <QWidget>

// The log window's directory: the working directory when the window was
// created, with "/" appended. Its "E&xit" saves the log there.
extern QString LogDir;

// The EEPROM transaction log window. Its memo's text is the log; the window
// lives for the whole run and closing it only hides it.
class TEepromLog : public QWidget, public Ui::EepromLog
{
    Q_OBJECT

public:
    explicit TEepromLog(QWidget *parent = nullptr);

    void FormCreate();
    void btnLogExitClick();
    void btnLogClearClick();
    // Adds a line: after the text when it ends in a line end, else after a
    // new line end.
    void addLine(const QString &line);
    // Writes the whole text to `path`; the window keeps it on failure.
    void saveLog(const QString &path) const;

private:
    // The memo's text with every character as it stands; only its line ends
    // are "\n".
    QString logText() const;
};
