/*
 * Turns exceptions from event handlers into error boxes and shows windows. runGuarded() picks the
 * message, and showError() punctuates it through errorBoxText() before the dialogs get it.
 */
#include "platform/Application.h"

#include "platform/Dialogs.h"
#include "platform/Error.h"

#include <QWidget>

namespace app {

QString title()
{
    return QStringLiteral("MORV Tools");
}

QString errorBoxText(const QString &message)
{
    // Compares character codes: letters, digits and "?" sort after "." and get a full stop, "!"
    // does not.
    if (!message.isEmpty() && message.back() > u'.')
        return message + u'.';
    return message;
}

void showError(const QString &message)
{
    dialogs().errorBox(errorBoxText(message));
}

void showInFront(QWidget &window)
{
    window.show();
    window.raise();
    window.activateWindow();
}

bool runGuarded(const std::function<void()> &handler)
{
    try {
        handler();
        return true;
    } catch (const Error &e) {
        showError(e.message());
    } catch (const std::exception &e) {
        showError(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        showError(QStringLiteral("Unknown error"));
    }
    return false;
}

}
