#pragma once

#include <QString>

// The Melvane data folder, where the libraries, the template and default exports live:
// $MELVANE_HOME, else the per-user application data folder. Created when missing.
QString dataFolder();
