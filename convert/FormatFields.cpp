/*
 * Keeps Setup in step with the format fields: each edit of a field runs its handler at once, which
 * stores the whole new text.
 */
#include "app/ImageWin.h"

#include "platform/Application.h"

namespace {

// The text goes in unchanged, so an empty field gives just the two quote characters.
QString quoted(const QString &text)
{
    return u'"' + text + u'"';
}

}

void TImageForm::bindFormatFields()
{
    connect(edLineHdr, &QLineEdit::textChanged, this, app::guarded([this] { edLineHdrChange(); }));
    connect(edLineTrlr, &QLineEdit::textChanged, this, app::guarded([this] { edLineTrlrChange(); }));
    connect(edFrmt, &QLineEdit::textChanged, this, app::guarded([this] { edFrmtChange(); }));
    connect(edNumSep, &QLineEdit::textChanged, this, app::guarded([this] { edNumSepChange(); }));
    connect(edExt, &QLineEdit::textChanged, this, app::guarded([this] { edExtChange(); }));
}

void TImageForm::edLineHdrChange()
{
    Setup.LineHdr = quoted(edLineHdr->text());
}

void TImageForm::edLineTrlrChange()
{
    Setup.LineTrlr = quoted(edLineTrlr->text());
}

void TImageForm::edFrmtChange()
{
    Setup.Frmt = quoted(edFrmt->text());
}

void TImageForm::edNumSepChange()
{
    Setup.NumSep = quoted(edNumSep->text());
}

void TImageForm::edExtChange()
{
    // Stored without quotes, unlike the other four fields.
    Setup.Ext = edExt->text();
}
