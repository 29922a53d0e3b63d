// The program speaks Swedish whatever the user's locale, and so should the texts that Qt
// itself puts in front of the user: the edit fields' context menu, standard buttons, the file
// and print dialogs.
#pragma once

class QCoreApplication;

// Installs Qt's own Swedish texts when they are installed (on Debian, qt6-translations-l10n;
// on Windows, the translations folder beside the program), together with the few texts of Qt's
// dialogs that this catalogue lacks for Qt 6. Returns whether the catalogue was found.
bool InstallSwedishQtTexts(QCoreApplication& app);
