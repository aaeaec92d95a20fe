/*
 * Prepares the application, then creates and destroys its windows. The Windows object owns them,
 * while the global pointers only refer to them and are reset when the owner goes. The returned
 * object must therefore outlive the event loop.
 */
#include "app/Startup.h"

#include "app/ImageWin.h"
#include "app/NewBmpDlg.h"
#include "app/about.h"
#include "link/ViewLog.h"
#include "platform/Application.h"
#include "platform/BmpFile.h"
#include "platform/Fonts.h"

#include <QApplication>
#include <QIcon>

// The window resources live in a static library; pull them in explicitly.
static void loadResources()
{
    // Q_INIT_RESOURCE can't be used inside a namespace, so this helper stands outside app.
    Q_INIT_RESOURCE(resources);
}

namespace app {

// Defined here because unique_ptr needs the complete window types to delete them, and the header
// only declares them.
Windows::Windows() = default;
Windows::Windows(Windows &&) noexcept = default;

Windows::~Windows()
{
    // A moved-from object owns nothing. Without this test its destructor would clear the globals
    // while the new owner's windows are still in use.
    if (!imageForm)
        return;
    newBmp.reset();
    eepromLog.reset();
    aboutBox.reset();
    imageForm.reset();
    ImageForm = nullptr;
    AboutBox = nullptr;
    EepromLog = nullptr;
    NewBmp = nullptr;
}

void prepareApplication()
{
    loadResources();
    registerFontSubstitutes();
    bmp::configureReader();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/morv.png")));
}

Windows createWindows()
{
    Windows windows;
    windows.imageForm = std::make_unique<TImageForm>();
    ImageForm = windows.imageForm.get();
    runGuarded([] { ImageForm->FormCreate(); });

    windows.aboutBox = std::make_unique<TAboutBox>();
    AboutBox = windows.aboutBox.get();

    windows.eepromLog = std::make_unique<TEepromLog>();
    EepromLog = windows.eepromLog.get();
    runGuarded([] { EepromLog->FormCreate(); });

    windows.newBmp = std::make_unique<TNewBmp>();
    NewBmp = windows.newBmp.get();
    return windows;
}

}
