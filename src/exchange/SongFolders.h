// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

// The files to import for paths as given: a file as it is, a folder as every file in it and in
// its subfolders (hidden ones left out), in name order.
QStringList songFilesIn(const QStringList &paths);
