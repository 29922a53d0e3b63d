// The diagram printed as the print dialog prints it (printTo on the printer the dialog set up,
// here its PDF printer), read back from the PDF: every word's box with pdftotext -bbox, the
// page as a picture with pdftoppm.
#include "LessonTestSupport.h"

#include "DiagramWindow.h"
#include "MeasurementColumns.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QRectF>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QXmlStreamReader>

#include <qcustomplot.h>

#include <algorithm>
#include <vector>

namespace {

struct Word {
    QString text;
    QRectF box; // pt from the page's top left
    int page = 0;
    bool onItsSide = false;
};

struct PdfText {
    std::vector<QSizeF> pages; // pt
    std::vector<Word> words;
};

// Every word of the PDF with its box, as pdftotext lays the page out in lines: a line taller
// than wide is set on its side (the value axes' titles).
PdfText readPdfText(const QString& pdf) {
    QProcess tool;
    tool.start(QStringLiteral("pdftotext"),
               {QStringLiteral("-bbox-layout"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(tool.waitForFinished(60000)) << "pdftotext (poppler-utils) did not run";
    EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    PdfText text;
    QXmlStreamReader xml(tool.readAllStandardOutput());
    std::size_t lineStart = 0;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::EndElement && xml.name() == QLatin1String("line")) {
            QRectF line;
            qsizetype letters = 0;
            for (std::size_t i = lineStart; i < text.words.size(); ++i) {
                line |= text.words[i].box;
                letters += text.words[i].text.size();
            }
            for (std::size_t i = lineStart; i < text.words.size(); ++i) {
                text.words[i].onItsSide = letters > 2 && line.height() > line.width();
            }
            continue;
        }
        if (token != QXmlStreamReader::StartElement) {
            continue;
        }
        const QXmlStreamAttributes a = xml.attributes();
        const auto number = [&a](const char* name) {
            return a.value(QLatin1String(name)).toDouble();
        };
        if (xml.name() == QLatin1String("page")) {
            text.pages.emplace_back(number("width"), number("height"));
        } else if (xml.name() == QLatin1String("line")) {
            lineStart = text.words.size();
        } else if (xml.name() == QLatin1String("word")) {
            Word word;
            word.box = QRectF(QPointF(number("xMin"), number("yMin")),
                              QPointF(number("xMax"), number("yMax")));
            word.page = static_cast<int>(text.pages.size()) - 1;
            word.text = xml.readElementText();
            text.words.push_back(word);
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return text;
}

// The point size of a word's text, from its box across the line: pdftotext's box spans the
// face's ascent and descent, about 1.2 times the point size for the faces used here.
double pointSize(const Word& w) {
    return (w.onItsSide ? w.box.width() : w.box.height()) / 1.2;
}

// The words of page `page` on one line each (the same baseline), left to right, joined by
// single spaces.
QStringList lineTexts(const PdfText& text, int page) {
    std::vector<const Word*> words;
    for (const Word& w : text.words) {
        if (w.page == page && !w.onItsSide) {
            words.push_back(&w);
        }
    }
    std::sort(words.begin(), words.end(),
              [](const Word* a, const Word* b) { return a->box.bottom() < b->box.bottom(); });
    QStringList lines;
    for (std::size_t i = 0; i < words.size();) {
        std::size_t j = i;
        while (j < words.size() && words[j]->box.bottom() - words[i]->box.bottom() < 1.0) {
            ++j;
        }
        std::vector<const Word*> line(words.begin() + static_cast<std::ptrdiff_t>(i),
                                      words.begin() + static_cast<std::ptrdiff_t>(j));
        std::sort(line.begin(), line.end(),
                  [](const Word* a, const Word* b) { return a->box.left() < b->box.left(); });
        QStringList texts;
        for (const Word* w : line) {
            texts << w->text;
        }
        lines << texts.join(QLatin1Char(' '));
        i = j;
    }
    return lines;
}

bool hasWord(const PdfText& text, const QString& wanted) {
    return std::any_of(text.words.begin(), text.words.end(),
                       [&wanted](const Word& w) { return w.text == wanted; });
}

// A row of the bounce log as its cells read on a line of the page, the empty ones left out.
// The printed page keeps the columns of the copied log; the window's table shows the energy
// columns after them.
QString rowText(const QTableWidget& table, int row) {
    QStringList cells;
    const int printed =
        std::min(table.columnCount(), static_cast<int>(lesson::BounceLogColumns.size()));
    for (int c = 0; c < printed; ++c) {
        const QTableWidgetItem* item = table.item(row, c);
        if (item && !item->text().isEmpty()) {
            cells << item->text();
        }
    }
    return cells.join(QLatin1Char(' '));
}

// Every word inside its page, in body text of 8 to 12 pt; the heading on the first line of
// each page, which names the set-up, may stand out up to 16 pt.
void expectReadableOnThePage(const PdfText& text, const QString& heading) {
    for (const Word& w : text.words) {
        const std::string what = w.text.toStdString();
        const QSizeF page = text.pages.at(static_cast<std::size_t>(w.page));
        EXPECT_TRUE(QRectF(QPointF(0, 0), page).contains(w.box)) << what;
        const bool inHeading = heading.contains(w.text) && w.box.top() < 60;
        EXPECT_LE(pointSize(w), inHeading ? 16 : 12) << what;
        EXPECT_GE(pointSize(w), 8) << what;
    }
    for (int p = 0; p < static_cast<int>(text.pages.size()); ++p) {
        const QString first = lineTexts(text, p).value(0);
        EXPECT_TRUE(first.startsWith(QStringLiteral("Tyngdlek")))
            << p << ": " << first.toStdString();
    }
}

// How often the row's text stands on the lines, as whole words.
int timesOnLines(const QStringList& lines, const QString& row) {
    int times = 0;
    for (const QString& line : lines) {
        times += (QLatin1Char(' ') + line + QLatin1Char(' '))
                     .count(QLatin1Char(' ') + row + QLatin1Char(' '));
    }
    return times;
}

// The texts a user sees in a dialog: its title, labels, buttons, group boxes, tabs and the
// choices of its lists, without the mnemonics' &.
QStringList visibleTexts(QWidget* dialog) {
    QStringList texts = {dialog->windowTitle()};
    for (QWidget* w : dialog->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(dialog)) {
            continue;
        }
        if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            texts << button->text();
        } else if (auto* label = qobject_cast<QLabel*>(w)) {
            texts << label->text();
        } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
            texts << group->title();
        } else if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
            for (int i = 0; i < tabs->count(); ++i) {
                texts << tabs->tabText(i);
            }
        } else if (auto* list = qobject_cast<QComboBox*>(w)) {
            for (int i = 0; i < list->count(); ++i) {
                texts << list->itemText(i);
            }
        }
    }
    texts.replaceInStrings(QStringLiteral("&"), QString());
    texts.removeAll(QString());
    return texts;
}

// The colour of the height curve, which every chart shares for the body.
QColor curveColour(const TDiagramWindow& d) {
    return d.curves(0).at(0)->pen().color();
}

} // namespace

class DiagramPrintTest : public LessonTest {
protected:
    TDiagramWindow& openDiagram(MainWindow& f) {
        key(f, Qt::Key_G, Qt::ControlModifier);
        TDiagramWindow* diagram = f.lessonTools->diagram();
        EXPECT_NE(diagram, nullptr);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(diagram));
        return *diagram;
    }

    // Prints as the print dialog does after its PDF printer was chosen.
    QString printToPdf(TDiagramWindow& d) {
        const QString file = backgrounds.filePath(QStringLiteral("diagram.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        EXPECT_TRUE(d.printTo(printer));
        EXPECT_TRUE(dialogs.messages.empty());
        return file;
    }

    void TearDown() override {
        if (mainWindow && mainWindow->lessonTools->diagram()) {
            mainWindow->lessonTools->diagram()->close();
        }
        LessonTest::TearDown();
    }
};

// A few bounces: one A4 page in landscape with the heading, the three charts with their
// titles and legends, and the bounce log, every word on the page at a readable size.
TEST_F(DiagramPrintTest, OnePageHoldsTheChartsLegendsAndLogReadably) {
    MainWindow& f = startStill();
    ticks(f, 1500);
    TDiagramWindow& d = openDiagram(f);
    d.redraw();
    const QTableWidget& table = *d.bounceTable();
    ASSERT_GE(table.rowCount(), 3);
    const QString file = printToPdf(d);
    const PdfText text = readPdfText(file);
    ASSERT_EQ(text.pages.size(), 1u);
    const QSizeF page = text.pages[0];
    EXPECT_NEAR(page.width(), 297 / 25.4 * 72, 1);
    EXPECT_NEAR(page.height(), 210 / 25.4 * 72, 1);
    ASSERT_FALSE(text.words.empty());

    expectReadableOnThePage(text, d.setupHeading());
    const QStringList lines = lineTexts(text, 0);

    // The charts' titles, every legend entry, the log's caption, column headings and rows.
    QStringList wanted = {QStringLiteral("Höjd"),   QStringLiteral("Hastighet"),
                          QStringLiteral("nedåt)"), QStringLiteral("Energi"),
                          QStringLiteral("Tid"),    QStringLiteral("Studslogg"),
                          QStringLiteral("Kvot"),   QStringLiteral("h₀·kⁿ")};
    for (int i = 0; i < 3; ++i) {
        ASSERT_FALSE(d.legendNames(i).isEmpty());
        for (const QString& name : d.legendNames(i)) {
            wanted += name.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        }
    }
    for (const QString& word : wanted) {
        EXPECT_TRUE(hasWord(text, word)) << word.toStdString();
    }
    for (int r = 0; r < table.rowCount(); ++r) {
        const QString row = rowText(table, r);
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                                [&row](const QString& line) { return line.endsWith(row); }))
            << "row " << r << ": " << row.toStdString();
    }

    // Nothing over the charts: their plot areas lie on the page, apart, large enough to read
    // the curves in, and no word reaches into them.
    const std::vector<QRectF>& areas = d.printedPlotAreas();
    ASSERT_EQ(areas.size(), 3u);
    for (std::size_t i = 0; i < areas.size(); ++i) {
        EXPECT_TRUE(QRectF(QPointF(0, 0), page).contains(areas[i])) << i;
        EXPECT_GT(areas[i].width(), page.width() / 2) << i;
        EXPECT_GT(areas[i].height(), page.height() / 6) << i;
        for (std::size_t j = i + 1; j < areas.size(); ++j) {
            EXPECT_FALSE(areas[i].intersects(areas[j])) << i << " " << j;
        }
        for (const Word& w : text.words) {
            EXPECT_FALSE(areas[i].adjusted(1, 1, -1, -1).intersects(w.box))
                << "chart " << i << ": " << w.text.toStdString();
        }
    }
    // And the curves are drawn in them: the picture of the page at 80 dpi has the body's
    // colour inside each plot area.
    const QString picture = backgrounds.filePath(QStringLiteral("page"));
    ASSERT_EQ(QProcess::execute(QStringLiteral("pdftoppm"),
                                {QStringLiteral("-r"), QStringLiteral("80"), QStringLiteral("-png"),
                                 QStringLiteral("-singlefile"), file, picture}),
              0);
    QImage image;
    ASSERT_TRUE(image.load(picture + QStringLiteral(".png")));
    const QColor curve = curveColour(d);
    for (std::size_t i = 0; i < areas.size(); ++i) {
        const QRect area = QRectF(areas[i].topLeft() * 80 / 72, areas[i].size() * 80 / 72)
                               .toAlignedRect()
                               .intersected(image.rect());
        int found = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                found += std::abs(pixel.red() - curve.red()) +
                             std::abs(pixel.green() - curve.green()) +
                             std::abs(pixel.blue() - curve.blue()) <
                         60;
            }
        }
        EXPECT_GT(found, 20) << "chart " << i;
    }
}

// A long series: the rows beside the charts, then the rest on further pages under their
// column headings, every row once, at the same size; the dialog's page range prints the first
// page alone.
TEST_F(DiagramPrintTest, ALongBounceLogGoesOnOnFurtherPages) {
    MainWindow& f = startStill();
    TDiagramWindow& d = openDiagram(f);
    const QTableWidget& table = *d.bounceTable();
    while (table.rowCount() < 150) {
        f.model().placeBall(f.model().ballLeft(), 100);
        ticks(f, 300);
        d.redraw();
    }
    const QString file = printToPdf(d);
    const PdfText text = readPdfText(file);
    ASSERT_GE(text.pages.size(), 2u);
    expectReadableOnThePage(text, d.setupHeading());
    ASSERT_EQ(d.printedPlotAreas().size(), 3u);
    QStringList all;
    for (int p = 0; p < static_cast<int>(text.pages.size()); ++p) {
        const QStringList lines = lineTexts(text, p);
        all += lines;
        const QString number = QStringLiteral("Sida %1 av %2").arg(p + 1).arg(text.pages.size());
        EXPECT_TRUE(lines.value(0).endsWith(number)) << lines.value(0).toStdString();
        if (p > 0) {
            EXPECT_TRUE(lines.contains(QStringLiteral("Studslogg (fortsättning)"))) << p;
            EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const QString& line) {
                return line.startsWith(QStringLiteral("n Tid (s)"));
            })) << p;
        }
    }
    for (int r = 0; r < table.rowCount(); ++r) {
        EXPECT_EQ(timesOnLines(all, rowText(table, r)), 1) << "row " << r;
    }

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    printer.setPrintRange(QPrinter::PageRange);
    printer.setFromTo(1, 1);
    ASSERT_TRUE(d.printTo(printer));
    const PdfText first = readPdfText(file);
    ASSERT_EQ(first.pages.size(), 1u);
    EXPECT_EQ(timesOnLines(lineTexts(first, 0), rowText(table, 0)), 1);
}

// Ctrl+P's print dialog speaks Swedish: its printer part, its options and the printer's
// properties, Qt's own texts or the program's where Qt's Swedish lacks them.
TEST_F(DiagramPrintTest, ThePrintDialogIsSwedish) {
    MainWindow& f = startStill();
    ticks(f, 800);
    TDiagramWindow& d = openDiagram(f);
    d.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    QStringList printer;
    QStringList options;
    QStringList properties;
    QTimer::singleShot(300, &d, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog) {
            return;
        }
        printer = visibleTexts(dialog);
        for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
            if (button->text().endsWith(QStringLiteral(">>"))) {
                button->click();
            }
        }
        options = visibleTexts(dialog);
        QTimer::singleShot(200, dialog, [&properties, dialog] {
            QWidget* shown = QApplication::activeModalWidget();
            if (shown && shown != dialog) {
                properties = visibleTexts(shown);
                shown->close();
            }
            dialog->close();
        });
        if (auto* button = dialog->findChild<QAbstractButton*>(QStringLiteral("properties"))) {
            button->click();
        }
    });
    QTest::keyClick(d.windowHandle(), Qt::Key_P, Qt::ControlModifier);
    ASSERT_FALSE(printer.isEmpty());
    ASSERT_FALSE(properties.isEmpty());
    const QStringList all = options + properties;
    const struct {
        const char* english;
        const char* swedish;
    } texts[] = {
        {"Name:", "Namn:"},
        {"Properties", "Egenskaper"},
        {"Print to File (PDF)", "Skriv till fil (PDF)"},
        {"Output file:", "Fil:"},
        {"Options >>", "Alternativ >>"},
        {"Print", "Skriv ut"},
        {"Cancel", "Avbryt"},
        {"Location:", "Plats:"},
        {"Type:", "Typ:"},
        {"Local file", "Lokal fil"},
        {"Options <<", "Alternativ <<"},
        {"Copies:", "Kopior:"},
        {"Pages", "Sidor"},
        {"Page Set:", "Sidurval:"},
        {"All Pages", "Alla sidor"},
        {"Output Settings", "Utskrift"},
        {"Options", "Alternativ"},
        {"Reverse", "Omvänd ordning"},
        {"Printer Properties", "Skrivarens egenskaper"},
        {"Page", "Sida"},
        {"Paper", "Papper"},
        {"Orientation", "Orientering"},
        {"Margins", "Marginaler"},
        {"Page Layout", "Sidlayout"},
        {"Pages per sheet:", "Sidor per ark:"},
    };
    for (const auto& text : texts) {
        const QString english = QString::fromUtf8(text.english);
        const QString swedish = QString::fromUtf8(text.swedish);
        EXPECT_FALSE(all.contains(english) || printer.contains(english)) << text.english;
        EXPECT_TRUE(all.contains(swedish) || printer.contains(swedish)) << text.swedish;
    }
    EXPECT_TRUE(printer.contains(QStringLiteral("Skriv ut diagrammet")));
}
