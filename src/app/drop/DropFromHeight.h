// "Släpp bollen från höjd…": the keyboard's way to do what a drag of the ball does. The user
// types a height above the ground and the ball is put there at rest, exactly where a drag
// released at that height would leave it.
#pragma once

#include <QKeySequence>

class QAction;
class MainWindow;

// The shortcut of the action. It is not one that a field, the list or the lesson tools use
// for anything else, so it works whatever has the keyboard focus.
QKeySequence DropFromHeightShortcut();

// Creates the window's action (objectName "dropFromHeightAction"), owned by and added to
// `window` so that its shortcut works wherever the focus is in the window.
QAction* CreateDropFromHeightAction(MainWindow& window);

// Asks for the height through the program's dialogs and drops the ball there. Time stands
// still while the question is open; a simulation that ran goes on afterwards, a paused one
// stays paused. An empty answer (Cancel) does nothing; a height outside the scene is refused
// with a message and the ball stays where it is.
void DropBallFromHeight(MainWindow& window);
