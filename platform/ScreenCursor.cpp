/*
 * Treats Qt's stack of override cursors as one cursor: setting changes the top entry or pushes a
 * first one, clearing pops them all.
 */
#include "platform/ScreenCursor.h"

#include <QGuiApplication>

namespace screen {

void setCursor(Qt::CursorShape shape)
{
    if (QGuiApplication::overrideCursor())
        QGuiApplication::changeOverrideCursor(QCursor(shape));
    else
        QGuiApplication::setOverrideCursor(QCursor(shape));
}

void clearCursor()
{
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

CursorSuspension::CursorSuspension()
{
    while (const QCursor *cursor = QGuiApplication::overrideCursor()) {
        // Copied before the pop and prepended, so the list runs from bottom to top, the order the
        // destructor pushes in.
        m_lifted.prepend(*cursor);
        QGuiApplication::restoreOverrideCursor();
    }
}

CursorSuspension::~CursorSuspension()
{
    for (const QCursor &cursor : m_lifted)
        QGuiApplication::setOverrideCursor(cursor);
}

}
