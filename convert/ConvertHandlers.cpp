/*
 * Runs a conversion from the form's two convert buttons and shows its result. A click handler
 * picks the layout, runConversion gathers the fields and the picture into a request, and
 * convertPicture does the work without touching the form. A failure comes back in the outcome and
 * is thrown on from here, so the steps after it, down to the axis labels, happen on success only.
 */
#include "app/ImageWin.h"

#include "convert/Conversion.h"
#include "platform/Application.h"

namespace {

// Reads the controls, converts, and shows what the conversion got to: the
// listing view in one step, then on completion the send buttons, the record
// and the size figures. A failure is raised after the view is shown.
void runConversion(TImageForm &form, Layout layout)
{
    ConversionRequest request;
    request.layout = layout;
    const Canvas &canvas = form.Image1->canvas();
    request.picture = canvas.image();
    request.size = canvas.size();
    request.currentFileName = form.CurrentFileName;
    request.format = {form.edLineHdr->text(), form.edLineTrlr->text(), form.edFrmt->text(), form.edNumSep->text(),
                      form.cbLF->isChecked()};
    request.extension = form.edExt->text();
    if (layout == Layout::Horizontal) {
        request.bufferSizeText = form.edMCUBuff->text();
        request.delimiterText = form.edTxDelim->text();
    }

    const ConversionOutcome outcome = convertPicture(request);
    // False when an output file could not be created; the view then keeps what it showed before.
    if (outcome.listingViewCleared)
        form.Memo1->setPlainText(outcome.listing.viewText());
    if (outcome.failure)
        throw *outcome.failure;

    // Reached only with both files in place, so the buttons and the record belong to a finished
    // conversion; after a failure they keep their earlier state.
    form.btnEepSave->setEnabled(true);
    form.btnWrLCD->setEnabled(true);
    form.PayloadFileName = outcome.record.payloadFileName;
    form.ConvertedFileName = outcome.record.convertedFileName;
    form.PixelCount = outcome.record.pixelCount;
    form.BmpWidth = outcome.record.width;
    form.BmpHeight = outcome.record.height;
    form.ConvertedHoriz = outcome.record.horizontal;
    form.lbSize->setText(outcome.sizeText);
    form.lbSize->adjustSize();
}

}

void TImageForm::bindConversion()
{
    connect(ConvertBtn, &QPushButton::clicked, this, app::guarded([this] { ConvertBtnClick(); }));
    connect(Button1, &QPushButton::clicked, this, app::guarded([this] { Button1Click(); }));
}

void TImageForm::ConvertBtnClick()
{
    // Throws on failure, which leaves the labels unchanged.
    ConvertVert();
    lblYu->setText(QStringLiteral("BYTES"));
    lblXu->setText(QStringLiteral("BITS"));
}

void TImageForm::Button1Click()
{
    ConvertHoriz();
    lblYu->setText(QStringLiteral("BITS"));
    lblXu->setText(QStringLiteral("BYTES"));
}

void TImageForm::ConvertVert()
{
    runConversion(*this, Layout::Vertical);
}

void TImageForm::ConvertHoriz()
{
    runConversion(*this, Layout::Horizontal);
}
