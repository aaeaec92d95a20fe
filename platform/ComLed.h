/*
 * Declares a lamp widget whose colour and lit state are set independently and combined only when
 * it is painted.
 */
#pragma once

#include <QWidget>

enum class LampColor { Red, Yellow, Green };

// A round indicator lamp: bright when lit, dark when out.
class ComLed : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool lit READ isLit WRITE setLit)

public:
    explicit ComLed(QWidget *parent = nullptr);

    void setColor(LampColor color);
    LampColor color() const { return m_color; }
    void setLit(bool lit);
    bool isLit() const { return m_lit; }

    QSize sizeHint() const override;

protected:
    // Reads both fields at each paint, so the setters need only request an update.
    void paintEvent(QPaintEvent *event) override;

private:
    LampColor m_color = LampColor::Red;
    bool m_lit = false;
};
