// Message boxes and the input box go through this one small interface, so that the window
// never opens a modal Qt dialog itself and tests can answer in its place.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class QWidget;

enum class TMsgButtons { Ok, YesNo };
enum class TMsgIcon { None, Error, Information, Warning };
enum class TMsgResult { Ok, Yes, No };

// The answer to a save-file question: the chosen path (empty after Cancel) and the index of the
// chosen file type in the list the question offered.
struct TSaveAnswer {
    QString path;
    int filterIndex = 0;
};

class TDialogs {
public:
    virtual ~TDialogs() = default;

    // A modal message box; returns the button that closed it (Ok for an OK-only box).
    virtual TMsgResult message(const QString& text, const QString& caption, TMsgButtons buttons,
                               TMsgIcon icon) = 0;
    // A modal input box starting with `text`, as QInputDialog::getText: the edited text after
    // OK, nothing after Cancel or close. An empty OK is an answer of its own.
    virtual std::optional<QString> getText(const QString& caption, const QString& prompt,
                                           const QString& text) = 0;
    // A modal save-file question offering the file types `filters` ("CSV (*.csv)"), the first
    // one chosen, starting at `suggestedPath`. A path without an extension gets the one of the
    // chosen type. The question itself asks before an existing file is replaced.
    virtual TSaveAnswer SaveFile(const QString& caption, const QString& suggestedPath,
                                 const QStringList& filters) = 0;
    // A modal open-file question for an existing file of the types `filters`, starting in
    // `folder`; the chosen path, or an empty text after Cancel.
    virtual QString OpenFile(const QString& caption, const QString& folder,
                             const QStringList& filters) = 0;
};

// Where a save question starts for a file named `fileName`: the folder of the last file saved
// in this run, else the user's folder of that kind (pictures, documents) if it exists, else the
// home folder.
QString SuggestedSavePath(const QString& fileName, bool picture);
// Notes the folder of a file just saved, for the next save question.
void RememberSaveFolder(const QString& savedPath);

// The dialogs the program uses; QtDialogs unless a test put another in place.
TDialogs& Dialogs();
// Puts `dialogs` in place (nullptr restores the Qt dialogs); the caller keeps ownership.
void SetDialogs(TDialogs* dialogs);

// The real dialogs, with Swedish button texts.
class QtDialogs final : public TDialogs {
public:
    TMsgResult message(const QString& text, const QString& caption, TMsgButtons buttons,
                       TMsgIcon icon) override;
    std::optional<QString> getText(const QString& caption, const QString& prompt,
                                   const QString& text) override;
    TSaveAnswer SaveFile(const QString& caption, const QString& suggestedPath,
                         const QStringList& filters) override;
    QString OpenFile(const QString& caption, const QString& folder,
                     const QStringList& filters) override;

    // The longest answer the input box takes.
    static constexpr int InputMaxLength = 255;
};

// Answers from a script, for tests and automation: every call is recorded, and a handler (or,
// without one, a queue of answers) decides what the "user" does.
class ScriptedDialogs final : public TDialogs {
public:
    struct MessageCall {
        QString text;
        QString caption;
        TMsgButtons buttons;
        TMsgIcon icon;
    };
    struct InputCall {
        QString caption;
        QString prompt;
        QString defaultText;
    };
    struct SaveCall {
        QString caption;
        QString suggestedPath;
        QStringList filters;
    };

    // Installs itself as the program's dialogs for its lifetime.
    ScriptedDialogs();
    ~ScriptedDialogs() override;
    ScriptedDialogs(const ScriptedDialogs&) = delete;
    ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

    TMsgResult message(const QString& text, const QString& caption, TMsgButtons buttons,
                       TMsgIcon icon) override;
    std::optional<QString> getText(const QString& caption, const QString& prompt,
                                   const QString& text) override;
    TSaveAnswer SaveFile(const QString& caption, const QString& suggestedPath,
                         const QStringList& filters) override;
    QString OpenFile(const QString& caption, const QString& folder,
                     const QStringList& filters) override;

    // Answers used in order (an input answer of std::nullopt is Cancel); when empty, a message
    // box answers No (Yes/No) or Ok, an input box is cancelled and a save question answers an
    // empty path, as Cancel would.
    std::vector<TMsgResult> messageAnswers;
    std::vector<std::optional<QString>> inputAnswers;
    std::vector<TSaveAnswer> saveAnswers;
    std::vector<QString> openAnswers; // when empty, an open question is cancelled
    // Run while a box is "open", before it answers: lets a test watch the program go on
    // behind a modal box.
    std::function<void()> whileOpen;

    std::vector<MessageCall> messages;
    std::vector<InputCall> inputs;
    std::vector<SaveCall> saves;
    std::vector<SaveCall> opens; // caption, folder, filters
};
