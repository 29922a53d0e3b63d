#include "Translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

#include <cstring>

namespace {

// Texts Qt 6 shows in its own dialogs that its Swedish catalogue (written for older Qt
// versions, whose source texts differed) does not have: without them the save question
// mixes "Look in:" and "Cancel" into its Swedish.
class MissingSwedishTexts final : public QTranslator {
public:
    using QTranslator::QTranslator;

    QString translate(const char* context, const char* sourceText, const char* /*disambiguation*/,
                      int /*n*/) const override {
        struct Text {
            const char* context;
            const char* source;
            const char* swedish;
        };
        static const Text texts[] = {
            {"QFileDialog", "Look in:", "Leta i:"},
            {"QFileDialog", "&New Folder", "&Ny mapp"},
            {"QFileDialog", "Files", "Filer"},
            {"QFileDialog", "Sidebar", "Sidopanel"},
            {"QFileDialog", "List of places and bookmarks", "Platser och bokmärken"},
            {"QFileDialog", "Go back", "Gå tillbaka"},
            {"QFileDialog", "Go forward", "Gå framåt"},
            {"QFileDialog", "Go to the parent directory", "Gå till föräldrakatalogen"},
            {"QFileDialog", "Create a New Folder", "Skapa en ny mapp"},
            {"QFileDialog", "Change to list view mode", "Byt till listvy"},
            {"QFileDialog", "Change to detail view mode", "Byt till detaljerad vy"},
            {"QFileSystemModel", "Computer", "Dator"},
            {"QAbstractFileIconProvider", "Folder", "Mapp"},
            {"QAbstractFileIconProvider", "Drive", "Enhet"},
            {"QPlatformTheme", "OK", "OK"},
            {"QPlatformTheme", "Cancel", "Avbryt"},
            {"QPlatformTheme", "Save", "Spara"},
            {"QPlatformTheme", "Open", "Öppna"},
            {"QPlatformTheme", "Yes", "Ja"},
            {"QPlatformTheme", "No", "Nej"},
            // The replace question of the save dialog asks with these.
            {"QPlatformTheme", "&Yes", "&Ja"},
            {"QPlatformTheme", "&No", "&Nej"},
            {"QPlatformTheme", "Close", "Stäng"},
        };
        if (context == nullptr || sourceText == nullptr) {
            return {};
        }
        for (const Text& text : texts) {
            if (std::strcmp(context, text.context) == 0 &&
                std::strcmp(sourceText, text.source) == 0) {
                return QString::fromUtf8(text.swedish);
            }
        }
        return {};
    }

    bool isEmpty() const override { return false; }
};

} // namespace

bool InstallSwedishQtTexts(QCoreApplication& app) {
    const QString folders[] = {
        QLibraryInfo::path(QLibraryInfo::TranslationsPath),
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("translations")),
    };
    for (const QString& folder : folders) {
        auto* translator = new QTranslator(&app);
        if (translator->load(QStringLiteral("qt_sv"), folder)) {
            QCoreApplication::installTranslator(translator);
            QCoreApplication::installTranslator(new MissingSwedishTexts(&app));
            return true;
        }
        delete translator;
    }
    return false;
}
