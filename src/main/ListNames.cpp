// SPDX-License-Identifier: GPL-3.0-or-later
#include "ListNames.h"

QString normaliseSongListName(const QString &typed)
{
    // Apostrophes go first so that blanks they enclosed are trimmed too.
    QString name = typed;
    name.remove(QLatin1Char('\''));
    return name.trimmed().toUpper();
}
