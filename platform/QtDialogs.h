/*
 * Declares the Dialogs service that opens real windows; it has no data members, so nothing carries
 * over from one call to the next.
 */
#pragma once

#include "platform/Dialogs.h"

// The real dialogs, parented to the active window.
class QtDialogs : public Dialogs
{
public:
    void errorBox(const QString &text) override;
    void message(const QString &text) override;
    Reply confirm(const QString &text) override;
    bool question(const QString &caption, const QString &text) override;
    QString inputBox(const QString &caption, const QString &prompt, int maxLength) override;
    QString openPicture(const QString &proposed) override;
    QString savePicture(const QString &proposed) override;
    // `applied` may run many times or not at all, and `selection` can have changed even when the
    // result is false.
    bool chooseFont(FontSelection &selection, const std::function<void()> &applied) override;
    std::optional<PortSetup> portSetup(const PortSetup &preselected, const QStringList &ports) override;
};
