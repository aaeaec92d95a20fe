/*
 * Holds a canvas, shows its image and translates the mouse into the picture's pixels. Installing a
 * picture replaces the canvas and, unless stretched, resizes the control to match. Painting and
 * the coordinate conversions share the same rounding, so the pixel under the mouse is the one
 * drawn there. Press and release handlers share m_clickArmed to decide whether a release counts as
 * a click.
 */
#include "platform/PictureControl.h"

#include <QMouseEvent>
#include <QPainter>

#include <cstdint>

namespace {

// value * numerator / denominator, rounded towards minus infinity.
int scaleDown(int value, int numerator, int denominator)
{
    // The product is taken in 64 bits to avoid overflow. Rounding down keeps positions left of the
    // control negative: -1 scaled by 100 / 200 gives -1, not 0.
    const std::int64_t product = std::int64_t(value) * numerator;
    std::int64_t quotient = product / denominator;
    if (product % denominator != 0 && product < 0)
        --quotient;
    return int(quotient);
}

// value * numerator / denominator, rounded towards plus infinity.
int scaleUp(int value, int numerator, int denominator)
{
    return -scaleDown(-value, numerator, denominator);
}

}

PictureControl::PictureControl(QWidget *parent)
    : QWidget(parent)
{
    // Moves are reported even with no button held.
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

Canvas &PictureControl::canvas()
{
    // Tests m_installed rather than hasPicture, because an installed picture of zero width or
    // height has a null image and must not be replaced.
    if (!m_installed)
        installPicture(Canvas::whiteImage(width(), height()));
    return m_canvas;
}

void PictureControl::installPicture(QImage image)
{
    // The size is read before the image is moved away.
    const QSize size = image.size();
    installPicture(std::move(image), size);
}

void PictureControl::installPicture(QImage image, QSize size)
{
    m_canvas = Canvas(std::move(image), size);
    m_installed = true;
    if (!m_stretch)
        resize(m_canvas.width(), m_canvas.height());
    update();
}

void PictureControl::setStretch(bool stretch)
{
    if (m_stretch == stretch)
        return;
    m_stretch = stretch;
    update();
}

void PictureControl::refresh()
{
    update();
}

QPoint PictureControl::toPicture(QPoint widgetPos) const
{
    if (!m_stretch || width() <= 0 || height() <= 0)
        return widgetPos;
    return {scaleDown(widgetPos.x(), m_canvas.width(), width()), scaleDown(widgetPos.y(), m_canvas.height(), height())};
}

QPoint PictureControl::toView(QPoint picturePos) const
{
    if (!m_stretch || m_canvas.width() <= 0 || m_canvas.height() <= 0)
        return picturePos;
    // The first view pixel that shows the picture pixel.
    return {scaleUp(picturePos.x(), width(), m_canvas.width()), scaleUp(picturePos.y(), height(), m_canvas.height())};
}

QSize PictureControl::sizeHint() const
{
    return hasPicture() ? m_canvas.image().size() : QSize(256, 128);
}

// The caller must have ruled out a missing picture and an empty control. Rows are read as 32-bit
// pixels, so the canvas image must have that layout.
QImage PictureControl::stretchedPicture() const
{
    const QImage &source = m_canvas.image();
    QImage view(size(), QImage::Format_RGB32);
    for (int y = 0; y < view.height(); ++y) {
        const auto *sourceRow =
            reinterpret_cast<const QRgb *>(source.constScanLine(scaleDown(y, source.height(), view.height())));
        auto *viewRow = reinterpret_cast<QRgb *>(view.scanLine(y));
        for (int x = 0; x < view.width(); ++x)
            viewRow[x] = sourceRow[scaleDown(x, source.width(), view.width())];
    }
    return view;
}

void PictureControl::paintEvent(QPaintEvent *)
{
    if (!hasPicture())
        return;
    QPainter painter(this);
    if (m_stretch && !size().isEmpty())
        painter.drawImage(0, 0, stretchedPicture());
    else
        painter.drawImage(0, 0, m_canvas.image());
}

void PictureControl::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_clickArmed = true;
    emit mousePressed(event->button(), event->modifiers(), toPicture(event->position().toPoint()));
}

void PictureControl::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second press of a double click is an ordinary press that ends in no click.
    if (event->button() == Qt::LeftButton)
        m_clickArmed = false;
    emit mousePressed(event->button(), event->modifiers(), toPicture(event->position().toPoint()));
}

void PictureControl::mouseMoveEvent(QMouseEvent *event)
{
    emit mouseMoved(event->modifiers(), toPicture(event->position().toPoint()));
}

void PictureControl::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint widgetPos = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        const bool click = m_clickArmed && rect().contains(widgetPos);
        // Disarmed on every left release, inside or outside, so each click needs a fresh press.
        m_clickArmed = false;
        if (click)
            emit clicked();
    }
    emit mouseReleased(event->button(), event->modifiers(), toPicture(widgetPos));
}
