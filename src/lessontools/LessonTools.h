// The lesson tools around the main window: the recording of every tick and event, the scene's
// context menu and shortcuts, the export of the measurements and the diagram window.
//
// The window calls one hook per tick and per event; everything else lives here, so the
// window's own behaviour stays what it was.
#pragma once

#include "Recording.h"
#include "Simulation.h"

#include <QByteArray>
#include <QObject>

#include <memory>

class TDiagramWindow;
class TForm1;
class TLessonActions;

class TLessonTools : public QObject {
    Q_OBJECT

public:
    // Lives as a child of `form`, whose controls must exist already.
    explicit TLessonTools(TForm1* form);
    ~TLessonTools() override;

    // --- Hooks of the window ---------------------------------------------------------------
    // Start-up has set the state; the recording begins.
    void Start();
    // After each SimStep, with the scene it ran on and what it showed.
    void Tick(const SceneGeometry& scene, const StepReadings& readings);
    // At the start of a drag (before the window pauses) and at its end (after it resumes).
    void DragStarted();
    void DragReleased();
    // After the handlers changed SimState.
    void BodyChanged(int index);
    void BounceFactorChanged();
    void MassChanged();
    void ScaleChanged();
    // After every change of the timer's state through TogglePause.
    void PauseToggled();

    // --- Commands --------------------------------------------------------------------------
    void OpenDiagram();
    // Asks for a file and writes the measurements; false after Cancel or a failure, which has
    // been reported.
    bool SaveMeasurements();
    void CopyMeasurements();
    void ClearMeasurements();
    void ShowAbout();

    // The measurements as the export writes them: CSV with a point, or tab-separated text
    // with the user's decimal separator.
    QByteArray measurements(bool csv);

    const lesson::Recording& recording() const;
    TLessonActions* actions() const { return m_actions; }
    // The diagram window, once it has been opened.
    TDiagramWindow* diagram() const { return m_diagram.get(); }

private:
    // Sizes and places the diagram so that the ball's path and the panel stay in sight.
    void placeDiagram();

    TForm1* m_form;
    lesson::Recording m_recording;
    TLessonActions* m_actions = nullptr;
    std::unique_ptr<TDiagramWindow> m_diagram;
    bool m_started = false;
    bool m_dragging = false;
};
