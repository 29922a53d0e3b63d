#include "Translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

#include <cstring>

namespace {

// Texts Qt 6 shows in its own dialogs that its Swedish catalogue (written for older Qt
// versions, whose source texts differed) does not have: without them the save question
// mixes "Look in:" and "Cancel" into its Swedish, and the print dialog "Name:", "Properties"
// and "Print". Only texts the catalogue lacks: this translator is asked first.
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
            // The buttons of the save question's own question before it replaces a file.
            {"QPlatformTheme", "&Yes", "&Ja"},
            {"QPlatformTheme", "&No", "&Nej"},
            {"QPlatformTheme", "Close", "Stäng"},
            // The print dialog, its options and the printer's properties.
            {"QPrintDialog", "&Print", "&Skriv ut"},
            {"QPrintDialog", "&Options >>", "&Alternativ >>"},
            {"QPrintDialog", "&Options <<", "&Alternativ <<"},
            {"QPrintDialog", "Print to File (PDF)", "Skriv till fil (PDF)"},
            {"QPrintDialog", "Local file", "Lokal fil"},
            {"QPrintDialog", "Write PDF file", "Skriver en PDF-fil"},
            {"QPrintDialog", "All Pages", "Alla sidor"},
            {"QPrintDialog", "Odd Pages", "Udda sidor"},
            {"QPrintDialog", "Even Pages", "Jämna sidor"},
            {"QPrintDialog", "%1 is a directory.\nPlease choose a different file name.",
             "%1 är en mapp.\nVälj ett annat filnamn."},
            {"QPrintDialog",
             "Options 'Pages Per Sheet' and 'Page Set' cannot be used together.\nPlease turn one "
             "of those options off.",
             "”Sidor per ark” och ”Sidurval” kan inte användas samtidigt.\nStäng av det ena."},
            {"QPrintDialog", "Invalid Pages Definition", "Ogiltiga sidor"},
            {"QPrintDialog",
             "%1 does not follow the correct syntax. Please use ',' to separate ranges and pages, "
             "'-' to define ranges and make sure ranges do not intersect with each other.",
             "%1 är inte skrivet som sidor ska skrivas. Skilj sidor och intervall åt med ',', "
             "skriv ett intervall med '-' och låt inga intervall överlappa varandra."},
            {"QPrintDialog", "Left to Right, Top to Bottom",
             "Vänster till höger, uppifrån och ned"},
            {"QPrintDialog", "Left to Right, Bottom to Top",
             "Vänster till höger, nedifrån och upp"},
            {"QPrintDialog", "Right to Left, Bottom to Top",
             "Höger till vänster, nedifrån och upp"},
            {"QPrintDialog", "Right to Left, Top to Bottom",
             "Höger till vänster, uppifrån och ned"},
            {"QPrintDialog", "Bottom to Top, Left to Right",
             "Nedifrån och upp, vänster till höger"},
            {"QPrintDialog", "Bottom to Top, Right to Left",
             "Nedifrån och upp, höger till vänster"},
            {"QPrintDialog", "Top to Bottom, Left to Right",
             "Uppifrån och ned, vänster till höger"},
            {"QPrintDialog", "Top to Bottom, Right to Left",
             "Uppifrån och ned, höger till vänster"},
            {"QPrintWidget", "&Name:", "&Namn:"},
            {"QPrintWidget", "P&roperties", "&Egenskaper"},
            {"QPrintWidget", "Location:", "Plats:"},
            {"QPrintWidget", "Preview", "Förhandsgranska"},
            {"QPrintWidget", "Type:", "Typ:"},
            {"QPrintWidget", "Output &file:", "&Fil:"},
            {"QPrintSettingsOutput", "Pages", "Sidor"},
            {"QPrintSettingsOutput",
             "Specify pages or ranges separated by commas. Ranges are specified by two numbers "
             "separated by a hyphen. E.g: 3,5-7,9 prints pages 3, 5, 6, 7 and 9.",
             "Skriv sidor eller intervall åtskilda med kommatecken, ett intervall som två tal med "
             "bindestreck emellan. Till exempel skriver 3,5-7,9 ut sidorna 3, 5, 6, 7 och 9."},
            {"QPrintSettingsOutput", "Current Page", "Den här sidan"},
            {"QPrintSettingsOutput", "Page Set:", "Sidurval:"},
            {"QPrintSettingsOutput", "Output Settings", "Utskrift"},
            {"QPrintSettingsOutput", "Copies:", "Kopior:"},
            {"QPrintSettingsOutput", "Reverse", "Omvänd ordning"},
            {"QPrintSettingsOutput", "Color Mode", "Färgläge"},
            {"QPrintSettingsOutput", "Color", "Färg"},
            {"QPrintSettingsOutput", "Grayscale", "Gråskala"},
            {"QPrintSettingsOutput", "Double Sided Printing", "Dubbelsidig utskrift"},
            {"QPrintSettingsOutput", "Off", "Av"},
            {"QPrintSettingsOutput", "Long side binding", "Vänd längs långsidan"},
            {"QPrintSettingsOutput", "Short side binding", "Vänd längs kortsidan"},
            {"QPrintSettingsOutput", "Options", "Alternativ"},
            {"QPrintPropertiesDialog", "Printer Properties", "Skrivarens egenskaper"},
            {"QPrintPropertiesDialog", "Job Options", "Utskriftsjobb"},
            {"QPrintPropertiesWidget", "Page", "Sida"},
            {"QPrintPropertiesWidget", "Advanced", "Avancerat"},
            {"QPrintPropertiesWidget", "There are conflicts in some options. Please fix them.",
             "Några av alternativen går inte ihop. Ändra dem."},
            {"QPageSetupWidget", "Paper", "Papper"},
            {"QPageSetupWidget", "Width:", "Bredd:"},
            {"QPageSetupWidget", "Height:", "Höjd:"},
            {"QPageSetupWidget", "Orientation", "Orientering"},
            {"QPageSetupWidget", "Reverse landscape", "Liggande, uppochned"},
            {"QPageSetupWidget", "Reverse portrait", "Stående, uppochned"},
            {"QPageSetupWidget", "Margins", "Marginaler"},
            {"QPageSetupWidget", "top margin", "övre marginal"},
            {"QPageSetupWidget", "left margin", "vänster marginal"},
            {"QPageSetupWidget", "right margin", "höger marginal"},
            {"QPageSetupWidget", "bottom margin", "nedre marginal"},
            {"QPageSetupWidget", "Page Layout", "Sidlayout"},
            {"QPageSetupWidget", "Page order:", "Sidordning:"},
            {"QPageSetupWidget", "Pages per sheet:", "Sidor per ark:"},
            {"QPageSetupWidget", "Millimeters (mm)", "Millimeter (mm)"},
            {"QPageSetupWidget", "Inches (in)", "Tum (in)"},
            {"QPageSetupWidget", "Points (pt)", "Punkter (pt)"},
            {"QPageSetupWidget", "Custom", "Egen storlek"},
            {"QPageSize", "Postcard", "Vykort"},
            {"QPageSize", "Double Postcard", "Dubbelt vykort"},
            {"QCupsJobWidget", "Job", "Jobb"},
            {"QCupsJobWidget", "Job Control", "Utskriftsjobbet"},
            {"QCupsJobWidget", "Scheduled printing:", "Skriv ut:"},
            {"QCupsJobWidget", "Billing information:", "Debiteringsuppgifter:"},
            {"QCupsJobWidget", "Job priority:", "Prioritet:"},
            {"QCupsJobWidget", "Banner Pages", "Försättsblad"},
            {"QCupsJobWidget", "End:", "Sist:"},
            {"QCupsJobWidget", "Start:", "Först:"},
            {"QCupsJobWidget", "Print Immediately", "Genast"},
            {"QCupsJobWidget", "Hold Indefinitely", "Vänta tills vidare"},
            {"QCupsJobWidget", "Day (06:00 to 17:59)", "På dagen (06.00–17.59)"},
            {"QCupsJobWidget", "Night (18:00 to 05:59)", "På natten (18.00–05.59)"},
            {"QCupsJobWidget", "Second Shift (16:00 to 23:59)", "Andra skiftet (16.00–23.59)"},
            {"QCupsJobWidget", "Third Shift (00:00 to 07:59)", "Tredje skiftet (00.00–07.59)"},
            {"QCupsJobWidget", "Weekend (Saturday to Sunday)", "I helgen (lördag–söndag)"},
            {"QCupsJobWidget", "Specific Time", "Vid en viss tid"},
            {"QCupsJobWidget", "None", "Inget"},
            {"QCupsJobWidget", "Standard", "Standard"},
            {"QCupsJobWidget", "Unclassified", "Ej sekretessbelagt"},
            {"QCupsJobWidget", "Confidential", "Konfidentiellt"},
            {"QCupsJobWidget", "Classified", "Sekretessbelagt"},
            {"QCupsJobWidget", "Secret", "Hemligt"},
            {"QCupsJobWidget", "Top Secret", "Kvalificerat hemligt"},
        };
        if (context == nullptr || sourceText == nullptr) {
            return {};
        }
        // The paper sizes keep their names, the envelopes are envelopes.
        constexpr char envelope[] = "Envelope ";
        if (std::strcmp(context, "QPageSize") == 0 &&
            std::strncmp(sourceText, envelope, sizeof envelope - 1) == 0) {
            return QStringLiteral("Kuvert ") + QString::fromUtf8(sourceText + sizeof envelope - 1);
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
