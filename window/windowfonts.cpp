/*
 * Registers application-wide fallbacks in Qt's font substitution table, consulted when a requested
 * family is missing.
 */
#include "windowfonts.h"

#include <QFont>

void substituteWindowFonts()
{
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
}
