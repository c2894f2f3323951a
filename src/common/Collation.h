#pragma once

#include <QCollator>

// The order in which lists and drop-downs show text: the user's locale, ignoring case, so that
// accented letters stand beside their base letter.
QCollator userCollator();
