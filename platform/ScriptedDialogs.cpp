/*
 * Answers dialog requests without opening a window. Each request becomes a text in `asked`; those
 * that need an answer go through take(), which removes the front of the matching queue or falls
 * back to cancelling when it is empty. shown() finds requests in that log by their prefix, so the
 * prefixes written here are what its callers ask for.
 */
#include "platform/ScriptedDialogs.h"

void ScriptedDialogs::errorBox(const QString &text)
{
    asked << QStringLiteral("error: ") + text;
}

void ScriptedDialogs::message(const QString &text)
{
    asked << QStringLiteral("message: ") + text;
}

Reply ScriptedDialogs::confirm(const QString &text)
{
    return take(confirmReplies, QStringLiteral("confirm: ") + text, Reply::Cancel);
}

bool ScriptedDialogs::question(const QString &caption, const QString &text)
{
    return take(questionReplies, QStringLiteral("question: ") + caption + u'|' + text, false);
}

QString ScriptedDialogs::inputBox(const QString &caption, const QString &prompt, int maxLength)
{
    // Cut like typing into a limited field: "abcdef" with a limit of 4 gives "abcd".
    return take(inputReplies, QStringLiteral("input: ") + caption + u'|' + prompt, QString()).left(maxLength);
}

QString ScriptedDialogs::openPicture(const QString &proposed)
{
    return take(openPictureReplies, QStringLiteral("openPicture: ") + proposed, QString());
}

QString ScriptedDialogs::savePicture(const QString &proposed)
{
    return take(savePictureReplies, QStringLiteral("savePicture: ") + proposed, QString());
}

bool ScriptedDialogs::chooseFont(FontSelection &selection, const std::function<void()> &applied)
{
    // The default answer has no applied choices and nothing accepted, which makes it a plain
    // Cancel.
    const FontAnswer answer = take(fontAnswers, QStringLiteral("font: ") + selection.font.family(), FontAnswer{});
    for (const FontSelection &choice : answer.applied) {
        // Stored before applied() is called, in the same order as QtDialogs; a Cancel afterwards
        // leaves the last applied choice in `selection`.
        selection = choice;
        applied();
    }
    if (!answer.accepted)
        return false;
    selection = *answer.accepted;
    return true;
}

std::optional<PortSetup> ScriptedDialogs::portSetup(const PortSetup &preselected, const QStringList &ports)
{
    const QStringList texts{preselected.port,
                            entryText(preselected.baudRate),
                            entryText(preselected.dataBits),
                            entryText(preselected.stopBits),
                            entryText(preselected.parity),
                            entryText(preselected.flowControl)};
    // The queue holds functions, so the fallback is one too. take() returns the function, and the
    // second pair of parentheses calls it.
    const PortSetupAnswer cancel = [](const PortSetup &, const QStringList &) { return std::optional<PortSetup>(); };
    return take(portSetupAnswers, QStringLiteral("setup: ") + texts.join(u'|'), cancel)(preselected, ports);
}

QStringList ScriptedDialogs::shown(const QString &kind) const
{
    // The colon belongs to the prefix, so the kind "open" does not match "openPicture: ".
    const QString prefix = kind + QStringLiteral(": ");
    QStringList result;
    for (const QString &entry : asked)
        if (entry.startsWith(prefix))
            result << entry.mid(prefix.size());
    return result;
}
