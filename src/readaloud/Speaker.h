// What says the program's sentences aloud. The program speaks through the one speaker put in
// place here (Qt's text-to-speech unless a test put another), so that tests hear what would be
// said without a sound card.
#pragma once

#include <QString>
#include <QStringList>

class TSpeaker {
public:
    virtual ~TSpeaker() = default;
    // Whether a Swedish voice is there to speak; asked before every sentence, so a voice
    // installed or started later is found then.
    virtual bool hasSwedishVoice() = 0;
    // Says `text`, cutting off what was still being said.
    virtual void say(const QString& text) = 0;
    // Stops speaking.
    virtual void stop() = 0;
};

// The speaker the program uses.
TSpeaker& Speaker();
// Puts `speaker` in place (nullptr restores Qt's) and returns the one it replaces (nullptr for
// Qt's); the caller keeps ownership.
TSpeaker* SetSpeaker(TSpeaker* speaker);

// Qt's text-to-speech, in the first Swedish voice of the first engine that has one.
class QtSpeaker final : public TSpeaker {
public:
    QtSpeaker();
    ~QtSpeaker() override;
    QtSpeaker(const QtSpeaker&) = delete;
    QtSpeaker& operator=(const QtSpeaker&) = delete;

    bool hasSwedishVoice() override;
    void say(const QString& text) override;
    void stop() override;

    // The chosen voice as "engine: name (locale)"; empty while there is none.
    QString voiceDescription() const { return m_description; }

private:
    struct Engine;
    Engine* m_engine = nullptr;
    QString m_description;
};
