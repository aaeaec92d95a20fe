/*
 * Relays clipboard changes while joined, with the stored connection serving as the joined state.
 */
#include "platform/ClipboardWatch.h"

#include <QClipboard>
#include <QGuiApplication>

ClipboardWatch::ClipboardWatch(QObject *parent) : QObject(parent) {}

void ClipboardWatch::join()
{
    // A second connection would deliver every change twice.
    if (joined())
        return;
    m_connection = connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &ClipboardWatch::changed);
    emit changed();
}

void ClipboardWatch::leave()
{
    disconnect(m_connection);
    m_connection = {};
}
