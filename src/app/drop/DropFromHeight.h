// "Släpp bollen från höjd…": the keyboard's way to do what a drag of the ball does. The user
// types a height above the ground and the ball is put there at rest, exactly where a drag
// released at that height would leave it.
#pragma once

#include <QKeySequence>
#include <QObject>
#include <QPointer>

class QAction;
class MainWindow;
class QWidget;

// While it lives, every dialog window that opens is placed over the middle of `window`,
// inside the screen `window` is on (the height box, and the message refusing a height). A dialog
// without a parent window opens in the middle of the screen, which on a large screen can be far
// from the window it asks for.
class TDialogOverWindow : public QObject {
public:
    explicit TDialogOverWindow(QWidget* window);
    ~TDialogOverWindow() override;
    TDialogOverWindow(const TDialogOverWindow&) = delete;
    TDialogOverWindow& operator=(const TDialogOverWindow&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_window;
};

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
