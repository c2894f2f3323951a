#include "Collation.h"

QCollator userCollator()
{
    // The C locale orders by code point, which puts accented letters after "Z".
    const QLocale system;
    QCollator collator(system.language() == QLocale::C ? QLocale(QLocale::English) : system);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}
