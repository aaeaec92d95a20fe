#pragma once

#include "app/Startup.h"
#include "platform/ScriptedDialogs.h"

#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <optional>

// The running program for a window test: the four windows created by the
// same start-up sequence as the program, in a fresh temporary working
// directory, with XDG_CONFIG_HOME in a temporary folder and the scripted
// dialogs installed. `prepare` runs in the working directory before the
// windows are created (to place a settings file or a log, say).
class AppHarness
{
public:
    explicit AppHarness(const std::function<void(const QString &dir)> &prepare = {}, bool show = true);
    ~AppHarness();

    AppHarness(const AppHarness &) = delete;
    AppHarness &operator=(const AppHarness &) = delete;

    // The working directory with a trailing "/".
    QString dir() const;
    QString path(const QString &name) const { return dir() + name; }
    ScriptedDialogs &dialogs() { return *m_dialogs; }

private:
    QTemporaryDir m_workDir;
    QTemporaryDir m_configDir;
    QString m_previousDir;
    QByteArray m_previousConfig;
    ScriptedDialogs *m_dialogs = nullptr;
    std::unique_ptr<Dialogs> m_previousDialogs;
    std::optional<app::Windows> m_windows;
};
