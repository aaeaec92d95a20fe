/*
 * Sends synthetic mouse events to the main window's picture control, which is looked up anew for
 * each event.
 */
#include "tests/support/PictureMouse.h"

#include "app/ImageWin.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

PictureControl *picture()
{
    return ImageForm->Image1;
}

Canvas &canvas()
{
    return picture()->canvas();
}

void press(QPoint at, Qt::MouseButton button)
{
    QTest::mousePress(picture(), button, {}, at);
}

void moveTo(QPoint at)
{
    QTest::mouseMove(picture(), at);
}

void release(QPoint at, Qt::MouseButton button)
{
    QTest::mouseRelease(picture(), button, {}, at);
}

void clickAt(QPoint at, Qt::MouseButton button)
{
    press(at, button);
    release(at, button);
}

void drag(const QList<QPoint> &points, Qt::MouseButton button)
{
    // The list must not be empty; with one point this is a plain click.
    press(points.first(), button);
    for (const QPoint point : points.mid(1))
        moveTo(point);
    release(points.last(), button);
}

void hover(QPoint at)
{
    // Built by hand to state that no button is down, and delivered before the call returns.
    QMouseEvent move(QEvent::MouseMove, at, picture()->mapToGlobal(at), Qt::NoButton, Qt::NoButton, {});
    QApplication::sendEvent(picture(), &move);
}
