// The user's regional settings as the program uses them.
#pragma once

#include <QString>

// The decimal separator of the user's regional settings (one character, "," in Sweden), or a
// point where the settings give none. The readouts, the spreadsheet text and the typed heights
// all take it from here.
QString SystemDecimalSeparator();
