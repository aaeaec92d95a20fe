/*
 * Places text on the picture: the button turns text mode on, a press shows the I-beam, and the
 * release asks for the text and draws it there.
 */
#include "app/ImageWin.h"

#include "platform/Dialogs.h"
#include "platform/ScreenCursor.h"

namespace {

constexpr int MaxTextLength = 255;

}

void TImageForm::TextButtonClick()
{
    if (TextMode)
        return;
    TextMode = true;
    screen::setCursor(Qt::ArrowCursor);
}

void TImageForm::TextPlacementPress()
{
    screen::setCursor(Qt::IBeamCursor);
}

void TImageForm::TextPlacementRelease(QPoint at)
{
    // The dialog's font goes to the canvas as its Apply puts it there.
    FontDialog1Apply();
    const QString text = dialogs().inputBox(QStringLiteral("Enter Text"), QString(), MaxTextLength);
    // An empty answer draws nothing, yet still ends text mode below.
    if (!text.isEmpty()) {
        Image1->canvas().textOut(at, text);
        Image1->refresh();
    }
    screen::clearCursor();
    TextMode = false;
}
