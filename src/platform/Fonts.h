// The window is laid out for Tahoma. A compatible face shipped with Wine is registered where it
// is installed; without it or a Tahoma of the system's, Qt falls back on the default sans-serif.
#pragma once

#include <QStringList>

// Registers the Tahoma-compatible fonts found in the usual places; returns the files used.
QStringList RegisterWindowFonts();

class QFont;

// The layout's font at a character height in pixels; the default sans-serif without Tahoma.
QFont LayoutFont(int pixelHeight);
