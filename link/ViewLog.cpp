/*
 * Keeps the log text in the memo: lines are appended at its end, clearing asks first, and leaving
 * can write the text to a file. Adding and saving both take the text from logText(), so they agree
 * on "\n" as the line end. FormCreate() has to run before the exit button's save, whose path
 * begins with LogDir.
 */
#include "link/ViewLog.h"

#include "link/LogText.h"
#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/WorkingDirectory.h"

#include <QTextCursor>
#include <QTextDocument>

QString LogDir;

namespace {

// What a cleared log starts with again.
const QString LogTitleLine = QString(23, u' ') + QStringLiteral("Eeprom Transaction Log");

const QPoint DesignPosition(365, 125);

}

TEepromLog::TEepromLog(QWidget *parent) : QWidget(parent)
{
    setupUi(this);
    move(DesignPosition);
    connect(btnLogExit, &QPushButton::clicked, this, app::guarded([this] { btnLogExitClick(); }));
    connect(btnLogClear, &QPushButton::clicked, this, app::guarded([this] { btnLogClearClick(); }));
}

void TEepromLog::FormCreate()
{
    LogDir = workingDirectoryWithSlash();
}

void TEepromLog::btnLogExitClick()
{
    // The save comes first: an exception out of it skips close(), so the window stays open with
    // its text.
    if (cbMemSaveExit->isChecked())
        saveLog(LogDir + QStringLiteral("eeprom.log"));
    close();
}

void TEepromLog::btnLogClearClick()
{
    if (!dialogs().question(QStringLiteral("Delete Log"), QStringLiteral("Delete the log?")))
        return;
    memLog->clear();
    addLine(LogTitleLine);
}


void TEepromLog::addLine(const QString &line)
{
    // A separate cursor inserts at the end wherever the user's own cursor stands.
    QTextCursor end(memLog->document());
    end.movePosition(QTextCursor::End);
    end.insertText(lineAddition(logText(), line));
}

void TEepromLog::saveLog(const QString &path) const
{
    saveLogText(path, logText());
}

// toPlainText() would turn no-break spaces into blanks; the raw text keeps
// them and marks line ends (Enter and Shift+Enter) by separator characters.
QString TEepromLog::logText() const
{
    QString text = memLog->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, u'\n');
    text.replace(QChar::LineSeparator, u'\n');
    return text;
}
