// The main window: the scene with the falling ball, and the side panel. It shows the program's
// model and turns the user's input into the model's commands; what the program does lives in
// the model.
#pragma once

#include "ProgramModel.h"

#include <QHash>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <memory>

class QAction;
class QLabel;
class TImage;
class TIntegerEdit;
class TLessonTools;
class TReadAloudCommand;
class StateProbe;
class TSidePanel;
class TTempoActions;
class TReplayActions;
class TEnergyBars;

class MainWindow : public QWidget, private model::ModelListener {
    Q_OBJECT

public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // The pieces of the scene, from the bottom of the drawing order up (each is also the
    // widget's objectName).
    QTimer* tickTimer = nullptr;
    TImage* background = nullptr; // the body's picture, filling the client area
    TImage* ground = nullptr;     // the strip the ball lands on
    TImage* ball = nullptr;       // the ball, dragged with the mouse
    TImage* groundEdge = nullptr; // where the ground ends
    QLabel* creditLine = nullptr; // the program's name and purpose, bottom left
    TSidePanel* panel = nullptr;  // the side panel
    // "Släpp bollen från höjd…", the keyboard's way to place the ball.
    QAction* dropFromHeightAction = nullptr;
    // The context menu, export and diagram of the lesson tools.
    TLessonTools* lessonTools = nullptr;
    // The tempo, "Steg framåt" and the tempo's caption in the scene.
    TTempoActions* tempoActions = nullptr;
    // "Läs upp": the readings, then the pause state and the body, said aloud.
    TReadAloudCommand* readAloud = nullptr;
    // "Steg bakåt", the time line and "Fortsätt härifrån"; the energy bars beside the scene.
    TReplayActions* replayActions = nullptr;
    TEnergyBars* energyBars = nullptr;

    model::ProgramModel& model() { return m_model; }
    const model::ProgramModel& model() const { return m_model; }
    // The simulation state the model runs, kept by the window (tests set up situations in it).
    TSimState& simState() { return m_state; }

    // A lesson's set-up (a link's query, or the whole link) taken at start-up, e.g. from the
    // command line: what it names replaces the start settings, its answer to the full-screen
    // question is taken instead of asking, and what it cannot set is said in one message.
    void setStartSetup(const QString& text) { m_startSetup = text; }
    // Start-up: the start settings and the set-up, the full-screen question, then time runs.
    void startUp();
    // A set-up applied to the running program ("Öppna uppställning…"): its settings and height,
    // one message for what it cannot set, then its pause and diagram. Its answer to the
    // full-screen question belongs to the start and is passed over.
    void applySetup(const QString& text);
    // "Öppna uppställning…": asks for a saved set-up and applies it.
    void openSetupFile();
    // One tick of the timer.
    void onTick();
    // "Paus" / "Fortsätt".
    void togglePause();
    // A body of the list, as a click on it chooses it: its gravity, and its picture if there
    // is one. An index outside the list chooses nothing.
    void chooseBody(int index);
    // A double click on the scene hides or shows the panel.
    void togglePanel();

    // Where the background pictures are looked for: the executable's directory unless set.
    QString backgroundDirectory() const { return m_backgroundDir; }
    void setBackgroundDirectory(const QString& directory);
    // Shows the background picture of a body's file name, if the file is there. One that
    // cannot be shown is reported (once for each version of the file) and passed over.
    void loadBackground(const QString& fileName);

    // The readout text of a value, with the current decimal separator.
    QString readoutText(Extended value) const;

    // The window's outer height, frame and title bar included.
    int outerHeight() const;
    // The scene as the step sees it now.
    SceneGeometry sceneGeometry() const { return m_model.sceneGeometry(); }
    // Hands the window's measurements to the model: its size and its frame, which the window
    // system may add or take away without a resize. Every command that uses the scene calls
    // it first.
    void measureScene();

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // model::ModelListener
    void ballMoved() override;
    void readoutsChanged(unsigned which) override;
    void runningChanged() override;
    void settingsChanged() override;
    void tempoChanged() override;
    void replayChanged() override;
    void showReplayState();

    void createScene();
    // Moves the window to its designed place, or as near it as the screen shows it whole.
    void placeOnScreen();
    void layoutScene();
    void chooseListedBody();
    void bounceFieldChanged();
    void massFieldChanged();
    void bounceFieldKeyDown(int key, Qt::KeyboardModifiers modifiers);
    void askForScale();
    void showSettingAnswer(const model::SettingAnswer& answer, TIntegerEdit* field);
    // The body list, background and fields as the model has them after a set-up.
    void showSetupSettings();
    // Hands the state to the measuring scripts' probe, when there is one.
    void reportState();

    TSimState m_state;
    model::ProgramModel m_model;
    // Only when the program is started with TYNGDLEK_STATE_PROBE (StateProbe.h).
    std::unique_ptr<StateProbe> m_probe;
    QString m_backgroundDir;
    QString m_startSetup;
    // The pictures reported as unfit to show: path -> size and time of change of the file.
    QHash<QString, QString> m_refusedPictures;
    // Placed again once its frame is known; not in full-screen mode.
    bool m_placeWhenFramed = false;
};
