// SPDX-License-Identifier: GPL-3.0-or-later
#include "StyleQuestions.h"

#include "Prompter.h"
#include "SongDatabase.h"

QString askStyleDescription(const QString &title, const QString &offered)
{
    return Prompter::current().input(QStringLiteral("Style Description"), title, offered).toUpper();
}

bool confirmStyleDelete(const QString &description)
{
    // Songs of a deleted style keep its id and show no style from then on.
    return Prompter::ask(QStringLiteral("Delete Song Style: ") + description +
                             QStringLiteral(" - Are you sure?"),
                         QStringLiteral("Delete Song Style"), QMessageBox::No);
}

void tellStyleError()
{
    Prompter::tell(QStringLiteral("Error: ") + LastErrorText(), Prompter::Icon::None);
}
