/*
 * Swaps process-wide state (configuration variable, working directory, dialogs) for test versions
 * before the windows are created, and puts it back after they are gone.
 */
#include "tests/support/AppHarness.h"

#include "app/ImageWin.h"

#include <QDir>

AppHarness::AppHarness(const std::function<void(const QString &dir)> &prepare, bool show)
    : m_previousDir(QDir::currentPath()), m_previousConfig(qgetenv("XDG_CONFIG_HOME"))
{
    qputenv("XDG_CONFIG_HOME", m_configDir.path().toLocal8Bit());
    QDir::setCurrent(m_workDir.path());
    auto dialogs = std::make_unique<ScriptedDialogs>();
    // The pointer is taken first because setDialogs() receives the ownership.
    m_dialogs = dialogs.get();
    m_previousDialogs = setDialogs(std::move(dialogs));
    if (prepare)
        prepare(dir());
    // The application is prepared once per process, however many harnesses follow.
    static bool prepared = false;
    if (!prepared) {
        app::prepareApplication();
        prepared = true;
    }
    m_windows.emplace(app::createWindows());
    if (show) {
        ImageForm->show();
        QCoreApplication::processEvents();
    }
}

AppHarness::~AppHarness()
{
    m_windows.reset();
    setDialogs(std::move(m_previousDialogs));
    QDir::setCurrent(m_previousDir);
    // A null value means the variable was not set before, which differs from empty.
    if (m_previousConfig.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", m_previousConfig);
}

QString AppHarness::dir() const
{
    return m_workDir.path() + u'/';
}
