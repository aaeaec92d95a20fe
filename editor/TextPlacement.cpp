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
    Canvas &canvas = Image1->canvas();
    canvas.font = FontDialog1.font;
    canvas.fontColor = fromQRgb(FontDialog1.color.rgb());
    const QString text = dialogs().inputBox(QStringLiteral("Enter Text"), QString(), MaxTextLength);
    if (!text.isEmpty()) {
        canvas.textOut(at, text);
        Image1->refresh();
    }
    screen::clearCursor();
    TextMode = false;
}
