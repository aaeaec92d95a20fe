/*
 * Drives the main window and its new-image dialog through simulated clicks and keystrokes, to put
 * a picture in place for a test.
 */
#include "tests/support/OpenPicture.h"

#include "app/ImageWin.h"
#include "app/NewBmpDlg.h"
#include "tests/support/AppHarness.h"
#include "tests/support/Controls.h"

QString openPicture(AppHarness &app, const QImage &image, const QString &name)
{
    const QString path = app.path(name);
    if (!image.save(path, "BMP"))
        qFatal("cannot write the test picture %s", qPrintable(path));
    // The reply must be queued before the click that opens the dialog.
    app.dialogs().openPictureReplies << path;
    click(ImageForm->btnOpen);
    return path;
}

void newPicture(int width, int height, const QString &name)
{
    click(ImageForm->btnBMPNew);
    typeOver(NewBmp->edBmpX, QString::number(width));
    typeOver(NewBmp->edBmpY, QString::number(height));
    typeOver(NewBmp->edBMPName, name);
    click(NewBmp->BitBtn1);
}
