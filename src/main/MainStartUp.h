// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "LibraryOpening.h"
#include "ProgramSettings.h"
#include "SetListDraft.h"

#include <QString>
#include <functional>
#include <optional>

class frmPerform;

// The steps of the main window's start-up and shutdown that do not touch its controls.

// Makes a main window, runs its start-up and shows it maximised; it deletes itself when closed.
// Null when the start-up ended the program (nothing is then shown). carried: see frmPerform::load.
frmPerform *openMainWindow(const std::optional<SetListDraft> &carried = {});

// The library named on the command line, opened in place of the stored one for the whole run
// (the stored choice stays); "" for none.
void setCommandLineDatabase(const QString &path);

// The very first start (no library stored in the settings, no melvane.mdb in the data folder)
// makes the sample library there, as an installed program ships its library. False with the error
// record set when it could not be made.
bool makeFirstLibrary();

// Why the first start could not make its library: said in place of the library's absence.
struct FirstStartFault
{
    QString path;
    QString reason;
};

struct StartSettings
{
    ProgramSettings values;
    FirstStartFault firstStartFault;
};

// Reads the settings for a start, after making the sample library on the very first start, and
// sets the program-wide colours and marks from them. A stored value that cannot be used is
// reported with its key, its value and the settings file, and set back to its default.
StartSettings readStartSettings(int zoomEntries);

// Opens this start's library through open (the command line's, else stored): when a file or a
// server does not open it says so and asks for a file, until one opens or the user cancels; a
// server the user stopped asking for a password asks for a file without a message. A file that
// opens but cannot be read is reported as an installation fault. When the first start could not
// make its library (firstStartFault), the message says why in place of the library's absence. A
// chosen file is stored unless the command line named one. False when the program is to end.
bool openStartLibrary(const QString &stored, FirstStartFault firstStartFault,
                      const std::function<LibraryOpen(const QString &)> &open);

// Stores the zoom, the marks and the automatic-marking switch; a store that cannot be written is
// reported once.
void storeShutdownSettings(int zoom, bool autoUsed);
