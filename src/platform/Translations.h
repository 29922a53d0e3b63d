// The program speaks Swedish whatever the user's locale, and so should the texts that Qt
// itself puts in front of the user: the edit fields' context menu, standard buttons.
#pragma once

class QCoreApplication;

// Installs Qt's own Swedish texts when they are installed (on Debian, qt6-translations-l10n;
// on Windows, the translations folder beside the program). Returns whether they were found.
bool InstallSwedishQtTexts(QCoreApplication& app);
