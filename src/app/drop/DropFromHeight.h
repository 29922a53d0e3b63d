// "Släpp bollen från höjd…": the keyboard's way to do what a drag of the ball does. The user
// types a height above the ground and the ball is put there at rest, exactly where a drag
// released at that height would leave it.
#pragma once

#include "Simulation.h"

#include <QKeySequence>
#include <QString>

#include <optional>

class QAction;
class TForm1;

// The shortcut of the action. It is not one that a field, the list or the lesson tools use
// for anything else, so it works whatever has the keyboard focus.
QKeySequence DropFromHeightShortcut();

// Creates the window's action (objectName "actDropFromHeight"), owned by and added to `form`
// so that its shortcut works wherever the focus is in the window.
QAction* CreateDropFromHeightAction(TForm1& form);

// Asks for the height through the program's dialogs and drops the ball there. A simulation
// that ran goes on afterwards; a paused one stays paused. An empty answer (Cancel) does
// nothing; a height outside the scene is refused with a message and the ball stays where it is.
void DropBallFromHeight(TForm1& form);

// A height as typed: blanks around it are ignored, then an optional '-', digits, and
// optionally the decimal separator followed by digits (a leading or trailing separator is
// allowed, as in ",5" or "3,"). Anything else, another separator included, is no height.
std::optional<Extended> ParseHeight(const QString& text, const QString& decimalSeparator);
