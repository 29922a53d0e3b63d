#include "Speaker.h"

#ifdef TYNGDLEK_TEXT_TO_SPEECH
#include <QLocale>
#include <QTextToSpeech>
#include <QVoice>

#include <memory>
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

void SetSpeaker(TSpeaker* speaker) {
    installed = speaker;
}

#ifdef TYNGDLEK_TEXT_TO_SPEECH

struct QtSpeaker::Engine {
    std::unique_ptr<QTextToSpeech> speech;
};

QtSpeaker::QtSpeaker() = default;

QtSpeaker::~QtSpeaker() {
    delete m_engine;
}

bool QtSpeaker::hasSwedishVoice() {
    if (m_engine && m_engine->speech->state() != QTextToSpeech::Error) {
        return true;
    }
    delete m_engine;
    m_engine = nullptr;
    m_description.clear();
    // The engines' default voices are seldom Swedish: the voice is chosen by its language.
    for (const QString& name : QTextToSpeech::availableEngines()) {
        auto speech = std::make_unique<QTextToSpeech>(name);
        if (speech->state() == QTextToSpeech::Error) {
            continue;
        }
        for (const QLocale& locale : speech->availableLocales()) {
            if (locale.language() != QLocale::Swedish) {
                continue;
            }
            speech->setLocale(locale);
            const QList<QVoice> voices = speech->availableVoices();
            if (voices.isEmpty()) {
                continue;
            }
            speech->setVoice(voices.first());
            m_description = QStringLiteral("%1: %2 (%3)")
                                .arg(name, speech->voice().name(), speech->locale().name());
            m_engine = new Engine{std::move(speech)};
            return true;
        }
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

void QtSpeaker::stop() {
    if (m_engine) {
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
