// Looking back while paused: "Steg bakåt" (the key ","), a time line over the recording, and
// "Fortsätt härifrån" (the key H), which asks before it drops what was recorded after the tick
// shown. Commands of the main window, in the scene's menu beside "Steg framåt"; the time line
// and its caption lie over the scene's top left while time is paused.
#pragma once

#include "ProgramModel.h"

#include <QObject>

#include <functional>

class QAction;
class QLabel;
class QSlider;
class QWidget;
class TLessonActions;
class TLessonTools;

class TReplayActions : public QObject {
    Q_OBJECT

public:
    // Creates the commands as children of `window`, added to it (their keys work wherever the
    // focus is but in the two number fields, where the keys are typed), and puts them into the
    // menu of the lesson tools after `stepForward` ("Steg framåt"); the diagram of the lesson
    // tools marks the tick shown. `measure` hands the window's scene
    // to the model first.
    TReplayActions(QWidget* window, TLessonTools& tools, QAction* stepForward,
                   model::ProgramModel& model, std::function<void()> measure);

    QAction* actStepBack = nullptr;     // "Steg bakåt", the key ","
    QAction* actContinueHere = nullptr; // "Fortsätt härifrån", the key H
    QSlider* timeLine = nullptr;        // one step per recorded tick
    QLabel* timeCaption = nullptr;      // the tick and time shown

    // The model paused, resumed, stepped, or showed another tick: the commands, the time line
    // and its caption follow it.
    void showState();

    // "Steg bakåt": the tick before, its readings said to a screen reader.
    void stepBack();
    // "Fortsätt härifrån": asks (through the program's dialogs) when ticks would be dropped.
    void continueHere();

private:
    QAction* makeAction(const char* name, const QString& text, QChar key);
    void announce();

    QWidget* m_window;
    TLessonTools& m_tools;
    model::ProgramModel& m_model;
    std::function<void()> m_measure;
};
