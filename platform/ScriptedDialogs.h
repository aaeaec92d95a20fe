#pragma once

#include "platform/Dialogs.h"

#include <QList>
#include <QStringList>

// Answers the program's dialogs from queues the test fills, in order, and
// records every request as "<kind>: <text>". A request with no scripted
// answer is recorded in `unanswered` and gets the cancelling answer.
class ScriptedDialogs : public Dialogs
{
public:
    QStringList asked;
    QStringList unanswered;
    QList<Reply> confirmReplies;
    QList<bool> questionReplies;
    QStringList inputReplies;
    // Paths chosen in the picture dialogs; an empty reply stands for Cancel.
    QStringList openPictureReplies;
    QStringList savePictureReplies;

    void errorBox(const QString &text) override;
    void message(const QString &text) override;
    Reply confirm(const QString &text) override;
    bool question(const QString &caption, const QString &text) override;
    // Recorded as "input: caption|prompt"; an empty reply stands for Cancel.
    QString inputBox(const QString &caption, const QString &prompt, int maxLength) override;
    // Recorded as "openPicture: proposed" and "savePicture: proposed".
    QString openPicture(const QString &proposed) override;
    QString savePicture(const QString &proposed) override;

    // Messages shown so far of one kind ("error", "message", ...), in order.
    QStringList shown(const QString &kind) const;

protected:
    template<typename T>
    T take(QList<T> &queue, const QString &request, T fallback)
    {
        asked << request;
        if (queue.isEmpty()) {
            unanswered << request;
            return fallback;
        }
        return queue.takeFirst();
    }
};
