/*
 * Gives Qt a list of fallback families for each font name, tried in order when the named font is
 * not installed. The substitutions are application-wide, so they affect any later lookup of these
 * names.
 */
#include "platform/Fonts.h"

#include <QFont>
#include <QStringList>

void registerFontSubstitutes()
{
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"), QStringList{QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(QStringLiteral("Arial"), QStringList{QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(QStringLiteral("Tahoma"), QStringList{QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")});
    QFont::insertSubstitutions(QStringLiteral("Stencil"), QStringList{QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")});
}
