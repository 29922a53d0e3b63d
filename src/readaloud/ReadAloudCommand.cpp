/*
 * Passes sentences from m_readAloud to the program's speaker. readNow starts the reading,
 * modelChanged asks for what has changed since, and stopReading ends it; the stop action is
 * switched along with them.
 */
#include "ReadAloudCommand.h"

#include "Dialogs.h"
#include "Speaker.h"
#include "TextOf.h"

#include <QAction>
#include <QWidget>

TReadAloudCommand::TReadAloudCommand(QWidget* window, const model::ProgramModel& program,
                                     QAction* readAloud, QAction* stopReading)
    : QObject(window), m_program(program), m_stopAction(stopReading) {
    setObjectName(QStringLiteral("ReadAloud"));
    m_stopAction->setEnabled(false);
    connect(readAloud, &QAction::triggered, this, &TReadAloudCommand::readNow);
    connect(stopReading, &QAction::triggered, this, &TReadAloudCommand::stopReading);
}

QString TReadAloudCommand::noVoiceMessage() {
    return qText(texts::Text::NoVoiceDesktop);
}

void TReadAloudCommand::readNow() {
    if (!Speaker().hasSwedishVoice()) {
        // Ends a reading begun while a voice was still there, so that the stop action does not
        // stay enabled.
        stopReading();
        Dialogs().MessageBox(noVoiceMessage(), qText(texts::Text::ReadAloudCommand),
                             TMsgButtons::Ok, TMsgIcon::Information);
        return;
    }
    Speaker().say(QString::fromStdString(m_readAloud.readNow(m_program)));
    m_stopAction->setEnabled(true);
}

void TReadAloudCommand::stopReading() {
    m_readAloud.stop();
    m_stopAction->setEnabled(false);
    Speaker().stop();
}

void TReadAloudCommand::modelChanged() {
    const std::string said = m_readAloud.changes(m_program);
    // An empty text means nothing to say, and saying it would cut off the sentence being spoken.
    if (!said.empty()) {
        Speaker().say(QString::fromStdString(said));
    }
}
