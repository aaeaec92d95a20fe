#pragma once

#include <QLineEdit>
#include <QPointer>
#include <QWidget>

// Up and down arrows bound to an edit field: a press on an arrow steps the
// position by 1 within [min, max] (no wrap-around), writes it into the field
// and emits changed(); a valid number typed into the field moves the
// position to it.
class UpDown : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int min READ min WRITE setMin)
    Q_PROPERTY(int max READ max WRITE setMax)
    Q_PROPERTY(int position READ position WRITE setPosition)

public:
    explicit UpDown(QWidget *parent = nullptr);

    void setBuddy(QLineEdit *buddy);
    QLineEdit *buddy() const { return m_buddy; }

    int min() const { return m_min; }
    void setMin(int min);
    int max() const { return m_max; }
    void setMax(int max);
    int position() const { return m_position; }
    // Clamped to [min, max]; writes the buddy's text.
    void setPosition(int position);

    // What the arrows do: one step up (+1) or down (-1).
    void step(int delta);

    QSize sizeHint() const override;

signals:
    void changed(int position);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void followBuddyText(const QString &text);
    void writeBuddy();
    QRect upArrowRect() const;
    QRect downArrowRect() const;

    QPointer<QLineEdit> m_buddy;
    int m_min = 0;
    int m_max = 100;
    int m_position = 0;
    int m_pressedArrow = 0; // +1 up, -1 down, 0 none
};
