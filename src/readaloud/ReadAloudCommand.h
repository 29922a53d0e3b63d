// "Läs upp" and "Sluta läsa upp" on the desktop: the readings said now, then the pause state
// and the body each time they change, until asked off. Where no Swedish voice is there to
// speak, the command says so in a message instead.
#pragma once

#include "ProgramModel.h"
#include "ReadAloud.h"

#include <QObject>

class QAction;
class QWidget;

class TReadAloudCommand : public QObject {
    Q_OBJECT

public:
    // `readAloud` and `stopReading` are the window's actions, which this answers; `stopReading`
    // is enabled while reading aloud is on. Owned by `window`.
    TReadAloudCommand(QWidget* window, const model::ProgramModel& program, QAction* readAloud,
                      QAction* stopReading);

    // "Läs upp".
    void readNow();
    // "Sluta läsa upp".
    void stopReading();
    // The model changed: its pause state or body, if either changed, is said once.
    void modelChanged();

    bool on() const { return m_readAloud.on(); }

    // The message shown where no voice is there to speak.
    static QString noVoiceMessage();

private:
    const model::ProgramModel& m_program;
    QAction* m_stopAction;
    speech::ReadAloud m_readAloud;
};
