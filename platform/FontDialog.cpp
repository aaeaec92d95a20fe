/*
 * Builds the font dialog by embedding Qt's own font chooser above a colour list and one row of
 * buttons. The widgets themselves hold the current choice, and selection reads it from them, so it
 * can be asked for at an Apply as well as after OK. Both the chooser and the button row end the
 * dialog through the same accept and reject.
 */
#include "platform/FontDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QFormLayout>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

struct NamedColor
{
    const char *name;
    QRgb rgb;
};

// The sixteen colours of the classic font dialog's colour list.
constexpr NamedColor namedColors[] = {
    {"Black", 0x000000},  {"Maroon", 0x800000}, {"Green", 0x008000}, {"Olive", 0x808000},
    {"Navy", 0x000080},   {"Purple", 0x800080}, {"Teal", 0x008080},  {"Gray", 0x808080},
    {"Silver", 0xC0C0C0}, {"Red", 0xFF0000},    {"Lime", 0x00FF00},  {"Yellow", 0xFFFF00},
    {"Blue", 0x0000FF},   {"Fuchsia", 0xFF00FF}, {"Aqua", 0x00FFFF}, {"White", 0xFFFFFF},
};

QPixmap swatch(const QColor &color)
{
    QPixmap pixmap(16, 12);
    pixmap.fill(color);
    return pixmap;
}

}

FontDialog::FontDialog(const FontSelection &initial, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(tr("Font"));

    // The standard font chooser (face, style, size, underline, strike-out) as a part of this dialog.
    m_fonts = new QFontDialog(this);
    // The chooser's own buttons are left out because this dialog supplies them, and a native
    // dialog could not be embedded as a child widget.
    m_fonts->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
    m_fonts->setWindowFlags(Qt::Widget);
    m_fonts->setCurrentFont(initial.font);
    // The embedded chooser is a dialog of its own: its Enter and Escape
    // would hide it alone, so they answer for the whole dialog.
    connect(m_fonts, &QDialog::accepted, this, &QDialog::accept);
    connect(m_fonts, &QDialog::rejected, this, &QDialog::reject);

    m_colors = new QComboBox(this);
    m_colors->setObjectName(QStringLiteral("colorList"));
    for (const NamedColor &named : namedColors) {
        // fromRgb ignores the alpha bits, so table entries without them still give opaque colours.
        const QColor color = QColor::fromRgb(named.rgb);
        m_colors->addItem(swatch(color), tr(named.name), color);
    }
    // QColor comparison also looks at the colour model, so the initial colour is converted to RGB
    // to match the listed entries.
    int current = m_colors->findData(initial.color.toRgb());
    if (current < 0) {
        // A colour outside the list gets its own entry, so OK without a change gives it back.
        m_colors->addItem(swatch(initial.color), tr("Custom"), initial.color);
        current = m_colors->count() - 1;
    }
    m_colors->setCurrentIndex(current);

    auto *buttons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Apply does not raise accepted, so its click is passed on directly as a signal and the dialog
    // stays open.
    connect(buttons->button(QDialogButtonBox::Apply), &QPushButton::clicked, this, &FontDialog::applyClicked);

    auto *colorRow = new QFormLayout;
    colorRow->addRow(tr("Co&lor:"), m_colors);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_fonts);
    layout->addLayout(colorRow);
    layout->addWidget(buttons);
}

FontSelection FontDialog::selection() const
{
    return {m_fonts->currentFont(), m_colors->currentData().value<QColor>()};
}
