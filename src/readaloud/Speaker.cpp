/*
 * Hands out the program's one speaker: the installed one, or else a Qt speaker made on first use.
 * With Qt's speech module, hasSwedishVoice finds an engine and keeps it, and say runs that check
 * before it speaks; without the module the same class reports no voice and stays silent.
 */
#include "Speaker.h"

#include <utility>

#ifdef TYNGDLEK_TEXT_TO_SPEECH
#include <QCoreApplication>
#include <QLocale>
#include <QPointer>
#include <QTextToSpeech>
#include <QVoice>
#endif

namespace {

TSpeaker* installed = nullptr;

} // namespace

TSpeaker& Speaker() {
    if (installed) {
        return *installed;
    }
    static QtSpeaker qt;
    return qt;
}

TSpeaker* SetSpeaker(TSpeaker* speaker) {
    return std::exchange(installed, speaker);
}

#ifdef TYNGDLEK_TEXT_TO_SPEECH

// The engine belongs to the application, which ends before the program's one speaker does: Qt's
// speech plugin is gone by then.
struct QtSpeaker::Engine {
    // Becomes null when the application deletes the engine as its child, and deleting null then
    // does nothing.
    QPointer<QTextToSpeech> speech;
    ~Engine() { delete speech.data(); }
};

QtSpeaker::QtSpeaker() = default;

QtSpeaker::~QtSpeaker() {
    delete m_engine;
}

bool QtSpeaker::hasSwedishVoice() {
    // An engine found earlier is reused while it lives and reports no error; otherwise the search
    // starts afresh.
    if (m_engine && m_engine->speech && m_engine->speech->state() != QTextToSpeech::Error) {
        return true;
    }
    delete m_engine;
    m_engine = nullptr;
    m_description.clear();
    // The engines' default voices are seldom Swedish: the voice is chosen by its language.
    for (const QString& name : QTextToSpeech::availableEngines()) {
        auto* speech = new QTextToSpeech(name, QCoreApplication::instance());
        if (speech->state() == QTextToSpeech::Error) {
            delete speech;
            continue;
        }
        for (const QLocale& locale : speech->availableLocales()) {
            if (locale.language() != QLocale::Swedish) {
                continue;
            }
            // Must come before availableVoices, which lists the voices of the current locale.
            speech->setLocale(locale);
            const QList<QVoice> voices = speech->availableVoices();
            // A Swedish locale may have no voices; the engine's next locale is then tried.
            if (voices.isEmpty()) {
                continue;
            }
            speech->setVoice(voices.first());
            m_description = QStringLiteral("%1: %2 (%3)")
                                .arg(name, speech->voice().name(), speech->locale().name());
            m_engine = new Engine{speech};
            return true;
        }
        delete speech;
    }
    return false;
}

void QtSpeaker::say(const QString& text) {
    if (!hasSwedishVoice()) {
        return;
    }
    m_engine->speech->stop();
    m_engine->speech->say(text);
}

// Starts no search: without an engine there is nothing to silence.
void QtSpeaker::stop() {
    if (m_engine && m_engine->speech) {
        m_engine->speech->stop();
    }
}

#else // a Qt without its speech module: no voice

struct QtSpeaker::Engine {};

QtSpeaker::QtSpeaker() = default;

QtSpeaker::~QtSpeaker() {
    delete m_engine;
}

bool QtSpeaker::hasSwedishVoice() {
    return false;
}

void QtSpeaker::say(const QString&) {}

void QtSpeaker::stop() {}

#endif
