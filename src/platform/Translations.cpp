/*
 * Makes the texts Qt shows itself Swedish, with two translators installed on the application: Qt's
 * own catalogue qt_sv, read from the first of two folders that has it, and a small table for texts
 * that catalogue lacks. Qt asks the translator installed last first, so a lookup goes to the table
 * and, when that answers with a null string, on to the catalogue. The table holds keys into the
 * program's own texts, and qText fetches the Swedish at each lookup. The table is installed only
 * together with the catalogue, so without qt_sv Qt's texts stay as they were.
 */
#include "Translations.h"

#include "TextOf.h"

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

    // Answers one lookup from Qt: first the rule for envelopes, then the table, else a null
    // string. Context and source must both match to the letter, key markers included, so "Yes" and
    // "&Yes" are separate entries. The disambiguation and the count are ignored: an entry gives
    // the same Swedish whatever they are, and a text with plural forms cannot be expressed here.
    QString translate(const char* context, const char* sourceText, const char* /*disambiguation*/,
                      int /*n*/) const override {
        // One text of Qt's: the class name it is looked up under, the English exactly as it stands
        // in Qt's source, and the program's text to show instead.
        struct Known {
            const char* context;
            const char* source;
            // A key and not the words, so the wording is changed among the program's other texts
            // without touching this table.
            texts::Text swedish;
        };
        // Static, so the table is not built anew at each lookup. The order of the entries does not
        // matter while each pair of context and source occurs once; of two equal pairs the first
        // would win. A source split over several lines here is joined by the compiler and must
        // equal Qt's text, line breaks included. Where the source has %1, Qt fills it in after the
        // lookup, so the Swedish needs its own %1 or the file name or page list is lost.
        static const Known known[] = {
            {"QFileDialog", "Look in:", texts::Text::QtFileDialogLookIn},
            {"QFileDialog", "&New Folder", texts::Text::QtFileDialogNewFolder},
            {"QFileDialog", "Files", texts::Text::QtFileDialogFiles},
            {"QFileDialog", "Sidebar", texts::Text::QtFileDialogSidebar},
            {"QFileDialog", "List of places and bookmarks", texts::Text::QtFileDialogPlaces},
            {"QFileDialog", "Go back", texts::Text::QtFileDialogGoBack},
            {"QFileDialog", "Go forward", texts::Text::QtFileDialogGoForward},
            {"QFileDialog", "Go to the parent directory",
             texts::Text::QtFileDialogGoToParentFolder},
            {"QFileDialog", "Create a New Folder", texts::Text::QtFileDialogCreateFolder},
            {"QFileDialog", "Change to list view mode", texts::Text::QtFileDialogListView},
            {"QFileDialog", "Change to detail view mode", texts::Text::QtFileDialogDetailView},
            {"QFileSystemModel", "Computer", texts::Text::QtFileDialogComputer},
            {"QAbstractFileIconProvider", "Folder", texts::Text::QtFileDialogFolder},
            {"QAbstractFileIconProvider", "Drive", texts::Text::QtFileDialogDrive},
            {"QPlatformTheme", "OK", texts::Text::OkButton},
            {"QPlatformTheme", "Cancel", texts::Text::CancelButton},
            {"QPlatformTheme", "Save", texts::Text::SaveButton},
            {"QPlatformTheme", "Open", texts::Text::OpenButton},
            {"QPlatformTheme", "Yes", texts::Text::YesButton},
            {"QPlatformTheme", "No", texts::Text::NoButton},
            // The buttons of the save question's own question before it replaces a file.
            {"QPlatformTheme", "&Yes", texts::Text::YesButtonWithKey},
            {"QPlatformTheme", "&No", texts::Text::NoButtonWithKey},
            {"QPlatformTheme", "Close", texts::Text::CloseButton},
            // The print dialog, its options and the printer's properties.
            {"QPrintDialog", "&Print", texts::Text::QtPrintButton},
            {"QPrintDialog", "&Options >>", texts::Text::QtPrintOptionsMore},
            {"QPrintDialog", "&Options <<", texts::Text::QtPrintOptionsLess},
            {"QPrintDialog", "Print to File (PDF)", texts::Text::QtPrintToPdf},
            {"QPrintDialog", "Local file", texts::Text::QtPrintLocalFile},
            {"QPrintDialog", "Write PDF file", texts::Text::QtPrintWritePdf},
            {"QPrintDialog", "All Pages", texts::Text::QtPrintAllPages},
            {"QPrintDialog", "Odd Pages", texts::Text::QtPrintOddPages},
            {"QPrintDialog", "Even Pages", texts::Text::QtPrintEvenPages},
            {"QPrintDialog", "%1 is a directory.\nPlease choose a different file name.",
             texts::Text::QtPrintFileIsFolder},
            {"QPrintDialog",
             "Options 'Pages Per Sheet' and 'Page Set' cannot be used together.\nPlease turn one "
             "of those options off.",
             texts::Text::QtPrintPagesPerSheetWithPageSet},
            {"QPrintDialog", "Invalid Pages Definition",
             texts::Text::QtPrintInvalidPagesDefinition},
            {"QPrintDialog",
             "%1 does not follow the correct syntax. Please use ',' to separate ranges and pages, "
             "'-' to define ranges and make sure ranges do not intersect with each other.",
             texts::Text::QtPrintPagesWronglyWritten},
            {"QPrintDialog", "Left to Right, Top to Bottom",
             texts::Text::QtPrintLeftToRightTopToBottom},
            {"QPrintDialog", "Left to Right, Bottom to Top",
             texts::Text::QtPrintLeftToRightBottomToTop},
            {"QPrintDialog", "Right to Left, Bottom to Top",
             texts::Text::QtPrintRightToLeftBottomToTop},
            {"QPrintDialog", "Right to Left, Top to Bottom",
             texts::Text::QtPrintRightToLeftTopToBottom},
            {"QPrintDialog", "Bottom to Top, Left to Right",
             texts::Text::QtPrintBottomToTopLeftToRight},
            {"QPrintDialog", "Bottom to Top, Right to Left",
             texts::Text::QtPrintBottomToTopRightToLeft},
            {"QPrintDialog", "Top to Bottom, Left to Right",
             texts::Text::QtPrintTopToBottomLeftToRight},
            {"QPrintDialog", "Top to Bottom, Right to Left",
             texts::Text::QtPrintTopToBottomRightToLeft},
            {"QPrintWidget", "&Name:", texts::Text::QtPrinterName},
            {"QPrintWidget", "P&roperties", texts::Text::QtPrinterProperties},
            {"QPrintWidget", "Location:", texts::Text::QtPrinterLocation},
            {"QPrintWidget", "Preview", texts::Text::QtPrinterPreview},
            {"QPrintWidget", "Type:", texts::Text::QtPrinterType},
            {"QPrintWidget", "Output &file:", texts::Text::QtPrinterOutputFile},
            {"QPrintSettingsOutput", "Pages", texts::Text::QtPrintOutputPages},
            {"QPrintSettingsOutput",
             "Specify pages or ranges separated by commas. Ranges are specified by two numbers "
             "separated by a hyphen. E.g: 3,5-7,9 prints pages 3, 5, 6, 7 and 9.",
             texts::Text::QtPrintOutputPagesHint},
            {"QPrintSettingsOutput", "Current Page", texts::Text::QtPrintOutputCurrentPage},
            {"QPrintSettingsOutput", "Page Set:", texts::Text::QtPrintOutputPageSet},
            {"QPrintSettingsOutput", "Output Settings", texts::Text::QtPrintOutputSettings},
            {"QPrintSettingsOutput", "Copies:", texts::Text::QtPrintOutputCopies},
            {"QPrintSettingsOutput", "Reverse", texts::Text::QtPrintOutputReverse},
            {"QPrintSettingsOutput", "Color Mode", texts::Text::QtPrintOutputColorMode},
            {"QPrintSettingsOutput", "Color", texts::Text::QtPrintOutputColor},
            {"QPrintSettingsOutput", "Grayscale", texts::Text::QtPrintOutputGrayscale},
            {"QPrintSettingsOutput", "Double Sided Printing",
             texts::Text::QtPrintOutputDoubleSidedPrinting},
            {"QPrintSettingsOutput", "Off", texts::Text::QtPrintOutputOff},
            {"QPrintSettingsOutput", "Long side binding",
             texts::Text::QtPrintOutputLongSideBinding},
            {"QPrintSettingsOutput", "Short side binding",
             texts::Text::QtPrintOutputShortSideBinding},
            {"QPrintSettingsOutput", "Options", texts::Text::QtPrintOutputOptions},
            {"QPrintPropertiesDialog", "Printer Properties", texts::Text::QtPrinterPropertiesTitle},
            {"QPrintPropertiesDialog", "Job Options", texts::Text::QtPrinterPropertiesJob},
            {"QPrintPropertiesWidget", "Page", texts::Text::QtPrinterPropertiesPage},
            {"QPrintPropertiesWidget", "Advanced", texts::Text::QtPrinterPropertiesAdvanced},
            {"QPrintPropertiesWidget", "There are conflicts in some options. Please fix them.",
             texts::Text::QtPrinterPropertiesConflict},
            {"QPageSetupWidget", "Paper", texts::Text::QtPageSetupPaper},
            {"QPageSetupWidget", "Width:", texts::Text::QtPageSetupWidth},
            {"QPageSetupWidget", "Height:", texts::Text::QtPageSetupHeight},
            {"QPageSetupWidget", "Orientation", texts::Text::QtPageSetupOrientation},
            {"QPageSetupWidget", "Reverse landscape", texts::Text::QtPageSetupReverseLandscape},
            {"QPageSetupWidget", "Reverse portrait", texts::Text::QtPageSetupReversePortrait},
            {"QPageSetupWidget", "Margins", texts::Text::QtPageSetupMargins},
            {"QPageSetupWidget", "top margin", texts::Text::QtPageSetupTopMargin},
            {"QPageSetupWidget", "left margin", texts::Text::QtPageSetupLeftMargin},
            {"QPageSetupWidget", "right margin", texts::Text::QtPageSetupRightMargin},
            {"QPageSetupWidget", "bottom margin", texts::Text::QtPageSetupBottomMargin},
            {"QPageSetupWidget", "Page Layout", texts::Text::QtPageSetupPageLayout},
            {"QPageSetupWidget", "Page order:", texts::Text::QtPageSetupPageOrder},
            {"QPageSetupWidget", "Pages per sheet:", texts::Text::QtPageSetupPagesPerSheet},
            {"QPageSetupWidget", "Millimeters (mm)", texts::Text::QtPageSetupMillimeters},
            {"QPageSetupWidget", "Inches (in)", texts::Text::QtPageSetupInches},
            {"QPageSetupWidget", "Points (pt)", texts::Text::QtPageSetupPoints},
            {"QPageSetupWidget", "Custom", texts::Text::QtPageSetupCustom},
            {"QPageSize", "Postcard", texts::Text::QtPaperSizePostcard},
            {"QPageSize", "Double Postcard", texts::Text::QtPaperSizeDoublePostcard},
            {"QCupsJobWidget", "Job", texts::Text::QtPrintJobTab},
            {"QCupsJobWidget", "Job Control", texts::Text::QtPrintJobControl},
            {"QCupsJobWidget", "Scheduled printing:", texts::Text::QtPrintJobScheduledPrinting},
            {"QCupsJobWidget", "Billing information:", texts::Text::QtPrintJobBillingInformation},
            {"QCupsJobWidget", "Job priority:", texts::Text::QtPrintJobPriority},
            {"QCupsJobWidget", "Banner Pages", texts::Text::QtPrintJobBannerPages},
            {"QCupsJobWidget", "End:", texts::Text::QtPrintJobEnd},
            {"QCupsJobWidget", "Start:", texts::Text::QtPrintJobStart},
            {"QCupsJobWidget", "Print Immediately", texts::Text::QtPrintJobPrintImmediately},
            {"QCupsJobWidget", "Hold Indefinitely", texts::Text::QtPrintJobHoldIndefinitely},
            {"QCupsJobWidget", "Day (06:00 to 17:59)", texts::Text::QtPrintJobDay},
            {"QCupsJobWidget", "Night (18:00 to 05:59)", texts::Text::QtPrintJobNight},
            {"QCupsJobWidget", "Second Shift (16:00 to 23:59)", texts::Text::QtPrintJobSecondShift},
            {"QCupsJobWidget", "Third Shift (00:00 to 07:59)", texts::Text::QtPrintJobThirdShift},
            {"QCupsJobWidget", "Weekend (Saturday to Sunday)", texts::Text::QtPrintJobWeekend},
            {"QCupsJobWidget", "Specific Time", texts::Text::QtPrintJobSpecificTime},
            {"QCupsJobWidget", "None", texts::Text::QtPrintJobNone},
            {"QCupsJobWidget", "Standard", texts::Text::QtPrintJobStandard},
            {"QCupsJobWidget", "Unclassified", texts::Text::QtPrintJobUnclassified},
            {"QCupsJobWidget", "Confidential", texts::Text::QtPrintJobConfidential},
            {"QCupsJobWidget", "Classified", texts::Text::QtPrintJobClassified},
            {"QCupsJobWidget", "Secret", texts::Text::QtPrintJobSecret},
            {"QCupsJobWidget", "Top Secret", texts::Text::QtPrintJobTopSecret},
        };
        // strcmp must not be given a null pointer, so this comes before both comparisons below.
        if (context == nullptr || sourceText == nullptr) {
            return {};
        }
        // The paper sizes keep their names, the envelopes are envelopes.
        constexpr char envelope[] = "Envelope ";
        // One rule stands for the whole family of envelope sizes, which therefore need no entries
        // in the table. sizeof counts the closing zero, so sizeof envelope - 1 is 10 - 1 = 9, the
        // letters and the space. A bare "Envelope" fails at the ninth character and goes on to the
        // table.
        if (std::strcmp(context, "QPageSize") == 0 &&
            std::strncmp(sourceText, envelope, sizeof envelope - 1) == 0) {
            // What follows the nine characters is kept as it is and takes the place of %1 in the
            // Swedish: from "Envelope C5" the tail "C5" is passed on. Without a %1 in that text,
            // arg would leave it unchanged and the envelopes would all read alike.
            return qText(texts::Text::QtPaperSizeEnvelope)
                .arg(QString::fromUtf8(sourceText + sizeof envelope - 1));
        }
        // A plain search from the top. Qt also comes here for texts that have no entry, and those
        // pass through the whole table before they are handed on.
        for (const Known& text : known) {
            // Compares the characters and not the pointers, since Qt passes its own copies of the
            // strings. The context comes first, so the longer source texts are compared only
            // within the right class.
            if (std::strcmp(context, text.context) == 0 &&
                std::strcmp(sourceText, text.source) == 0) {
                return qText(text.swedish);
            }
        }
        // This must be a null string and not merely an empty one: Qt takes null as "not known
        // here" and asks the next translator, while an empty string that is not null would count
        // as the translation and leave a blank label.
        return {};
    }

    // QTranslator calls itself empty until a file has been loaded, and this one never loads any.
    // For an empty translator Qt's installTranslator returns false and sends no LanguageChange
    // event, so widgets that already exist would not be told to fetch their texts again.
    bool isEmpty() const override { return false; }
};

} // namespace

// Tries the folders in turn and stops at the first catalogue that loads. Widgets that fetch their
// texts after this call get the Swedish at once; older ones depend on how they handle the
// LanguageChange event. There is no check for an earlier call: a second successful one adds
// another pair of translators.
bool InstallSwedishQtTexts(QCoreApplication& app) {
    // Qt's own translations folder goes first, so an installed Qt is preferred to the copy beside
    // the program. applicationDirPath needs an existing application object, which the parameter
    // app ensures.
    const QString folders[] = {
        QLibraryInfo::path(QLibraryInfo::TranslationsPath),
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("translations")),
    };
    for (const QString& folder : folders) {
        // The application becomes the parent and deletes the translator at its own end. This
        // matters because installTranslator does not take ownership, and the object must live as
        // long as it is installed.
        auto* translator = new QTranslator(&app);
        // load adds the .qm ending itself and returns false when it finds no usable file in the
        // folder, which is an ordinary outcome here and leads on to the next folder.
        if (translator->load(QStringLiteral("qt_sv"), folder)) {
            QCoreApplication::installTranslator(translator);
            // Must come after the catalogue, as the translator installed last is asked first.
            // "Look in:" is then answered by the table, while a text without an entry gets null
            // there and is looked up in qt_sv. Its base class has loaded no file, but translate is
            // overridden and needs none.
            QCoreApplication::installTranslator(new MissingSwedishTexts(&app));
            return true;
        }
        // A translator that loaded nothing would otherwise stay with the application as an unused
        // child until the program ends. Deleting it also takes it off its parent's list.
        delete translator;
    }
    // Here the application is unchanged: nothing was installed and both attempts have been
    // deleted, so a later call can try again.
    return false;
}
