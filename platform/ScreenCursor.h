#pragma once

#include <QCursor>
#include <QList>

// The application-wide cursor override: while it is set, every window of the
// application shows that cursor instead of its own. It holds one cursor, not
// a stack: setting it again replaces it, clearing it lifts it altogether.
namespace screen {

void setCursor(Qt::CursorShape shape);
void clearCursor();

// Lifts the override for the lifetime of this object (a modal box shows its
// own cursors) and sets it back afterwards.
class CursorSuspension
{
public:
    CursorSuspension();
    ~CursorSuspension();
    CursorSuspension(const CursorSuspension &) = delete;
    CursorSuspension &operator=(const CursorSuspension &) = delete;

private:
    QList<QCursor> m_lifted;
};

}
