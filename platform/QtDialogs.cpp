/*
 * Shows the application's modal dialogs as Qt windows behind the Dialogs interface. Callers reach
 * them through dialogs(), which gives the current service: a QtDialogs made on first use, which
 * setDialogs can exchange. Message boxes share showBox and picture dialogs share pictureDialog.
 * Each dialog is built for one call, run until the user closes it, and its result turned into a
 * plain value where one is expected.
 */
#include "platform/QtDialogs.h"

#include "platform/Application.h"
#include "platform/FontDialog.h"
#include "platform/PortSetupDialog.h"
#include "platform/ScreenCursor.h"

#include <QApplication>
#include <QFileDialog>
#include <QFontInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>

namespace {

// A static inside a function is built on the first call, from whichever accessor, so the start-up
// order of other static objects does not matter.
std::unique_ptr<Dialogs> &current()
{
    static std::unique_ptr<Dialogs> service = std::make_unique<QtDialogs>();
    return service;
}

QMessageBox::StandardButton showBox(QMessageBox::Icon icon, const QString &caption, const QString &text,
                                    QMessageBox::StandardButtons buttons, QMessageBox::StandardButton escape)
{
    QMessageBox box(icon, caption, text, buttons, QApplication::activeWindow());
    // Esc and the window's close button count as a click on this button.
    box.setEscapeButton(escape);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

// Qt's own dialog (not the desktop's), modal on the active window.
QString pictureDialog(const QString &title, QFileDialog::AcceptMode mode, const QString &proposed)
{
    QFileDialog dialog(QApplication::activeWindow(), title, proposed, QStringLiteral("Bitmaps (*.bmp)"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // An existing file is accepted without a question, so a caller that wants one must ask it.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(mode);
    // Lets a name through that does not exist yet, in open mode too, so the returned path may name
    // no file.
    dialog.setFileMode(QFileDialog::AnyFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

}

Dialogs &dialogs()
{
    return *current();
}

// Returns the replaced service so that the caller can put it back. The new one must not be null,
// because dialogs() dereferences it.
std::unique_ptr<Dialogs> setDialogs(std::unique_ptr<Dialogs> service)
{
    return std::exchange(current(), std::move(service));
}

void QtDialogs::errorBox(const QString &text)
{
    showBox(QMessageBox::Critical, app::title(), text, QMessageBox::Ok, QMessageBox::Ok);
}

void QtDialogs::message(const QString &text)
{
    showBox(QMessageBox::NoIcon, app::title(), text, QMessageBox::Ok, QMessageBox::Ok);
}

Reply QtDialogs::confirm(const QString &text)
{
    const auto button = showBox(QMessageBox::Question, QStringLiteral("Confirm"), text,
                                QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Cancel);
    if (button == QMessageBox::Yes)
        return Reply::Yes;
    if (button == QMessageBox::No)
        return Reply::No;
    return Reply::Cancel;
}

bool QtDialogs::question(const QString &caption, const QString &text)
{
    return showBox(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
           == QMessageBox::Yes;
}

QString QtDialogs::inputBox(const QString &caption, const QString &prompt, int maxLength)
{
    // Declared before the box and so destroyed after it: the cursor override comes back once the
    // box is gone.
    const screen::CursorSuspension ownCursors;
    QInputDialog box; // without a parent, so it is centred on the screen
    box.setWindowTitle(caption);
    box.setInputMode(QInputDialog::TextInput);
    box.setLabelText(prompt);
    // The limit is set on the box's own line edit, as QInputDialog has no setting for it.
    if (auto *field = box.findChild<QLineEdit *>())
        field->setMaxLength(maxLength);
    // Cancel and OK on an empty field both give the caller an empty string.
    if (box.exec() != QDialog::Accepted)
        return {};
    return box.textValue();
}

QString QtDialogs::openPicture(const QString &proposed)
{
    return pictureDialog(QStringLiteral("Open BPM Image"), QFileDialog::AcceptOpen, proposed);
}

QString QtDialogs::savePicture(const QString &proposed)
{
    return pictureDialog(QStringLiteral("Save BMP Image"), QFileDialog::AcceptSave, proposed);
}

bool QtDialogs::chooseFont(FontSelection &selection, const std::function<void()> &applied)
{
    // Preselect the face the text is really drawn in: a substituted name such as
    // "MS Sans Serif" would otherwise land on a look-alike alias with other glyphs
    // and fewer styles, and OK without a change would switch the face.
    FontSelection shown = selection;
    shown.font.setFamilies({QFontInfo(selection.font).family()});
    FontDialog dialog(shown, QApplication::activeWindow());
    // Apply can be pressed several times while the dialog is open. Each press stores the choice
    // before calling applied(), so the caller sees the new selection, and a later Cancel does not
    // take it back.
    QObject::connect(&dialog, &FontDialog::applyClicked, &dialog, [&] {
        selection = dialog.selection();
        applied();
    });
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // OK stores the choice without calling applied(); the caller acts on the true result.
    selection = dialog.selection();
    return true;
}

std::optional<PortSetup> QtDialogs::portSetup(const PortSetup &preselected, const QStringList &ports)
{
    TComSetupFrm dialog(preselected, ports, QApplication::activeWindow());
    // Keeps Cancel apart from OK with no port selected, which gives a PortSetup with an empty
    // name.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.choice();
}
