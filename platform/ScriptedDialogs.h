#pragma once

#include "platform/Dialogs.h"

#include <QList>
#include <QStringList>

#include <optional>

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
    // One answer per font dialog: the choices applied in order, then OK with
    // `accepted`, or Cancel when it is empty.
    struct FontAnswer
    {
        QList<FontSelection> applied;
        std::optional<FontSelection> accepted;
    };
    QList<FontAnswer> fontAnswers;
    // One answer per port set-up dialog, given the preselection and the port
    // list: the choices for OK, or nothing for Cancel.
    using PortSetupAnswer = std::function<std::optional<PortSetup>(const PortSetup &, const QStringList &)>;
    QList<PortSetupAnswer> portSetupAnswers;

    void errorBox(const QString &text) override;
    void message(const QString &text) override;
    Reply confirm(const QString &text) override;
    bool question(const QString &caption, const QString &text) override;
    // Recorded as "input: caption|prompt"; an empty reply stands for Cancel.
    QString inputBox(const QString &caption, const QString &prompt, int maxLength) override;
    // Recorded as "openPicture: proposed" and "savePicture: proposed".
    QString openPicture(const QString &proposed) override;
    QString savePicture(const QString &proposed) override;
    // Recorded as "font: family".
    bool chooseFont(FontSelection &selection, const std::function<void()> &applied) override;
    // Recorded as "setup: port|baud rate|data bits|stop bits|parity|flow
    // control", the preselection's texts.
    std::optional<PortSetup> portSetup(const PortSetup &preselected, const QStringList &ports) override;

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
