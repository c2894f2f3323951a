// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The questions about song styles, asked alike by the Song Styles window and the song editor.

// The description typed for a style (upper case), "" when cancelled; offered is the whole name.
QString askStyleDescription(const QString &title, const QString &offered = {});
// True when the user confirms deleting the style of that description.
bool confirmStyleDelete(const QString &description);
// Tells the last error of a style change, under the program's own title.
void tellStyleError();
