#pragma once

#include "platform/PortSettings.h"

#include <QColor>
#include <QFont>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

enum class Reply { Yes, No, Cancel };

// What the font dialog holds: the font with its effects, and the text colour.
struct FontSelection
{
    QFont font;
    QColor color = Qt::black;
};

// Every modal interaction goes through this service, so tests can answer
// them in order (ScriptedDialogs) while the program shows real dialogs.
class Dialogs
{
public:
    virtual ~Dialogs() = default;

    // Caption = application title, error icon, OK.
    virtual void errorBox(const QString &text) = 0;
    // Plain message box: caption = application title, no icon, OK.
    virtual void message(const QString &text) = 0;
    // Yes / No / Cancel confirmation; closing the box is Cancel.
    virtual Reply confirm(const QString &text) = 0;
    // Yes / No question with its own caption; true for Yes.
    virtual bool question(const QString &caption, const QString &text) = 0;
    // One-line input box centred on the screen: an empty field taking at most
    // maxLength characters, OK (the default) and Cancel. OK gives the field's
    // text; Cancel, Escape and closing the box give the empty text. The
    // application-wide cursor override is lifted while the box is open.
    virtual QString inputBox(const QString &caption, const QString &prompt, int maxLength) = 0;
    // The picture file dialogs ("Open BPM Image", "Save BMP Image", listing
    // only *.bmp), starting at `proposed` (a folder ending in "/", or a file
    // name with its folder). Give the chosen path, or the empty text when
    // cancelled. The open dialog also takes the name of a missing file; the
    // save dialog replaces an existing file without asking.
    virtual QString openPicture(const QString &proposed) = 0;
    virtual QString savePicture(const QString &proposed) = 0;
    // The font dialog, starting from `selection`, with the effects (underline,
    // strike-out, a colour list) and an Apply button. Apply stores the current
    // choice in `selection` and calls `applied`, the dialog staying open; OK
    // stores it and gives true; Cancel keeps what an Apply stored and gives false.
    virtual bool chooseFont(FontSelection &selection, const std::function<void()> &applied) = 0;
    // The port set-up dialog ("Setup") listing `ports`, starting from
    // `preselected`; gives the six choices on OK, nothing on Cancel.
    virtual std::optional<PortSetup> portSetup(const PortSetup &preselected, const QStringList &ports) = 0;
};

Dialogs &dialogs();
// Installs a service (tests: a ScriptedDialogs) and returns the previous one.
std::unique_ptr<Dialogs> setDialogs(std::unique_ptr<Dialogs> service);
