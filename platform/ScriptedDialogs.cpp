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

QStringList ScriptedDialogs::shown(const QString &kind) const
{
    const QString prefix = kind + QStringLiteral(": ");
    QStringList result;
    for (const QString &entry : asked)
        if (entry.startsWith(prefix))
            result << entry.mid(prefix.size());
    return result;
}
