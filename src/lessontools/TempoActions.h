// Watching the bounce slowly: the tempo (100, 25 or 10 ticks a second, the same 10 ms step)
// and "Steg framåt", one tick while paused. Commands of the main window, in the scene's menu
// above "Dölj panelen"; the tempo chosen is shown in a caption at the scene's top left.
#pragma once

#include "ProgramModel.h"

#include <QObject>

#include <array>
#include <functional>

class QAction;
class QActionGroup;
class QLabel;
class QWidget;
class TLessonActions;

class TTempoActions : public QObject {
    Q_OBJECT

public:
    // Creates the commands as children of `window`, added to it (their keys work wherever the
    // focus is but in the two number fields, where the keys are typed), and puts them into
    // the menu of `actions`. `measure` hands the window's scene to the model before a step.
    // The caption is drawn under `ball`.
    TTempoActions(QWidget* window, QWidget* ball, TLessonActions& actions,
                  model::ProgramModel& model, std::function<void()> measure);

    QAction* actStep = nullptr; // "Steg framåt", the key "."
    // "Normal", "Sakta (¼)", "Mycket sakta (1/10)": the one checked is the model's tempo.
    std::array<QAction*, model::Tempos.size()> actTempo{};
    // Not in the menu: the keys "<" and ">" take the next slower and faster tempo.
    QAction* actSlower = nullptr;
    QAction* actFaster = nullptr;
    // The tempo's name over the scene; hidden at Normal.
    QLabel* caption = nullptr;

    // The model's tempo changed: the checked entry and the caption follow it.
    void showTempo();
    // The model paused or resumed: a step is offered only while paused.
    void showRunning();

    // "Steg framåt": one tick, and its readings said to a screen reader.
    void step();

private:
    QAction* makeAction(const char* name, const QString& text);

    QWidget* m_window;
    model::ProgramModel& m_model;
    std::function<void()> m_measure;
    QActionGroup* m_group = nullptr;
};
