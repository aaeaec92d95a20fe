#pragma once

#include <QMetaObject>
#include <QObject>

// Tells its owner whenever the system clipboard's content changes. Joining
// notifies at once, so the owner starts from what the clipboard holds now;
// after leaving nothing more arrives.
class ClipboardWatch : public QObject
{
    Q_OBJECT

public:
    explicit ClipboardWatch(QObject *parent = nullptr);

    void join();
    void leave();
    bool joined() const { return bool(m_connection); }

signals:
    void changed();

private:
    QMetaObject::Connection m_connection;
};
