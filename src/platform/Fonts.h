// The window is laid out for Tahoma. Where the system lacks it, a compatible face shipped
// with Wine is registered; without either, Qt falls back on the default sans-serif.
#pragma once

#include <QStringList>

// Registers the Tahoma-compatible fonts found in the usual places; returns the files used.
QStringList RegisterWindowFonts();
