// The lesson tools around the main window: the scene's context menu and shortcuts, the export
// of the measurements and the diagram window. The recording itself is the program model's.
#pragma once

#include "ProgramModel.h"

#include <QByteArray>
#include <QObject>

#include <memory>

class QAction;
class QWidget;
class TDiagramWindow;
class TShareWindow;
class TLessonActions;

class TLessonTools : public QObject {
    Q_OBJECT

public:
    // Lives as a child of `window`; a right press opens the scene's menu anywhere on the
    // window but on `panel` and `ball`.
    TLessonTools(QWidget* window, QWidget* panel, QWidget* ball, model::ProgramModel& model);
    ~TLessonTools() override;

    // Puts a command of the scene itself (not of the lesson tools) at the top of the menu.
    void addSceneAction(QAction* action);

    // --- Commands --------------------------------------------------------------------------
    void OpenDiagram();
    // "Dela uppställning…": the window with the set-up's link and QR code.
    void ShareSetup();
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
    // The share window, once it has been opened.
    TShareWindow* shareWindow() const { return m_share.get(); }
    // The diagram window, once it has been opened.
    TDiagramWindow* diagram() const { return m_diagram.get(); }

private:
    // The window a command was given in, for its confirmation to a reader.
    QWidget* commandWindow() const;
    // Sizes and places the diagram so that the ball's path and the panel stay in sight.
    void placeDiagram();
    // The pause command's text as the simulation stands.
    void showRunning();
    // Benchmark builds only: records TYNGDLEK_BENCH_RECORDED_SECONDS of lesson at once when
    // the simulation starts; does nothing in other builds.
    void recordBenchLesson();

    QWidget* m_window;
    QWidget* m_panel;
    QWidget* m_ball;
    model::ProgramModel& m_model;
    TLessonActions* m_actions = nullptr;
    std::unique_ptr<TDiagramWindow> m_diagram;
    std::unique_ptr<TShareWindow> m_share;
    bool m_holdsCopy = false; // the clipboard holds measurements copied here
};
