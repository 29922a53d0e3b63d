// The lesson tools' commands: one QAction each, owned by the main window and added to it, so
// that their shortcuts work whatever has focus in the window, and the scene's context menu
// built from them.
#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QWidget>

class QAction;
class QMenu;

class TLessonActions : public QObject {
    Q_OBJECT

public:
    // Creates the actions as children of `window` and adds them to it. A right press anywhere
    // on the window opens the menu, except on the side panel `panel` and on the ball `ball`.
    TLessonActions(QWidget* window, QWidget* panel, QWidget* ball);

    QAction* actDiagram = nullptr;    // "Diagram…", Ctrl+G
    QAction* actSaveData = nullptr;   // "Spara mätvärden…", Ctrl+S
    QAction* actCopyData = nullptr;   // "Kopiera mätvärden"
    QAction* actClearData = nullptr;  // "Rensa mätvärden"
    QAction* actShareSetup = nullptr; // "Dela uppställning…": the set-up as a link and QR code
    QAction* actOpenSetup = nullptr;  // "Öppna uppställning…": a saved set-up applied
    QAction* actAbout = nullptr;      // "Om Tyngdlek"
    // "Läs upp" (Ctrl+Shift+L): the readings said aloud, then the pause state and the body as
    // they change, until "Sluta läsa upp".
    QAction* actReadAloud = nullptr;
    QAction* actStopReading = nullptr;
    // "Dölj panelen" or "Visa panelen" as the panel stands: hides or shows it, as a double
    // click on the scene does.
    QAction* actPanel = nullptr;
    // "Paus" or "Fortsätt" as the simulation stands, Pause key: the pause button's command,
    // for the windows beside the main window.
    QAction* actPause = nullptr;
    // Opens the menu from the keyboard (Shift+F10); not itself an entry of the menu.
    QAction* actSceneMenu = nullptr;

    // The scene's context menu.
    QMenu* sceneMenu() const { return m_menu; }
    // Puts a command of the scene itself (not of the lesson tools) at the top of the menu,
    // above the lesson tools' commands.
    void addSceneAction(QAction* action);
    // Puts a group of commands of how the scene is watched after the lesson tools' commands,
    // above "Dölj panelen" and "Om Tyngdlek", set off by a separator.
    void addViewGroup(const QList<QAction*>& actions);

    // Opens the menu at a position of the window; from the keyboard, where the pointer is if
    // it is over the scene, else near the scene's top-left corner.
    void popupAt(QPoint windowPos);
    void popupFromKeyboard();

    // The text of "Om Tyngdlek".
    static QString aboutText();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAction* makeAction(const char* name, const QString& text);
    bool inScene(QPoint windowPos) const;
    void togglePanel();
    void showPanelState();

    QWidget* m_window;
    QWidget* m_panel;
    QWidget* m_ball;
    QMenu* m_menu = nullptr;
    QAction* m_sceneSeparator = nullptr;
    QAction* m_viewSeparator = nullptr;    // above "Dölj panelen"
    QPointer<QWidget> m_focusBeforeHiding; // where the keys were when the menu hid the panel
};
