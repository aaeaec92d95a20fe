/*
 * Keeps the about box at a fixed size, centres it once and closes it from its button.
 */
#include "app/about.h"

#include "platform/Application.h"

#include <QKeyEvent>
#include <QScreen>

TAboutBox::TAboutBox(QWidget *parent) : QDialog(parent)
{
    setupUi(this);
    setFixedSize(size());
    connect(OKButton, &QPushButton::clicked, this, app::guarded([this] { OKButtonClick(); }));
}

void TAboutBox::showInFront()
{
    if (!m_placed) {
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // Subtracting the box's own centre puts centre on centre: on a screen spanning 0 to 1919,
        // a box 300 wide starts at 959 - 149 = 810.
        move(screen.center() - rect().center());
        m_placed = true;
    }
    app::showInFront(*this);
}

void TAboutBox::OKButtonClick()
{
    close();
}

void TAboutBox::keyPressEvent(QKeyEvent *event)
{
    // Escape does nothing here; only OK, Enter and the close box hide the box.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
