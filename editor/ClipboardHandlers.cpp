#include "app/ImageWin.h"

#include "platform/Application.h"

void TImageForm::bindClipboard()
{
}
