#pragma once

#include "platform/Canvas.h"

#include <QPoint>
#include <QWidget>

// Shows the document picture, 1:1 from the top-left corner or stretched over
// the whole control (nearest neighbour), and reports the mouse in picture
// coordinates. A left release inside the control gives clicked() before
// mouseReleased(); the second press of a double click gives no click.
class PictureControl : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool stretch READ stretch WRITE setStretch)

public:
    explicit PictureControl(QWidget *parent = nullptr);

    // Before any picture is installed, asking for the canvas makes one: a
    // white bitmap of the control's size.
    Canvas &canvas();
    // False for a picture without pixels (0 wide or high) too.
    bool hasPicture() const { return !m_canvas.image().isNull(); }

    // A new bitmap with a fresh canvas in its default state.
    void installPicture(QImage image);
    // The same for a picture that may be 0 wide or high, whose null image
    // cannot tell its size.
    void installPicture(QImage image, QSize size);

    void setStretch(bool stretch);
    bool stretch() const { return m_stretch; }

    // Repaint after the canvas was drawn on.
    void refresh();

    QPoint toPicture(QPoint widgetPos) const;
    QPoint toView(QPoint picturePos) const;

    QSize sizeHint() const override;

signals:
    void mousePressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos);
    void mouseMoved(Qt::KeyboardModifiers modifiers, QPoint pos);
    void mouseReleased(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos);
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QImage stretchedPicture() const;

    Canvas m_canvas;
    bool m_installed = false;
    bool m_stretch = false;
    // The left press that may end in a click (not the second of a double click).
    bool m_clickArmed = false;
};
