#include "LessonTools.h"

#include "Accessibility.h"
#include "BackgroundWork.h"
#include "Dialogs.h"
#include "EndedWhileSaving.h"
#include "FreedMemory.h"
#include "LessonActions.h"
#include "MeasurementTable.h"
#include "SaveQuestion.h"
#include "ShareWindow.h"
#include "StdControls.h"
#include "TextOf.h"
#include "Workbook.h"
#if TYNGDLEK_X87_EXTENDED
#include "X87Precision.h"
#endif

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

#include "DiagramPlacement.h"
#include "DiagramWindow.h"

#include <QPushButton>

TLessonTools::TLessonTools(QWidget* window, QWidget* panel, QWidget* ball,
                           model::ProgramModel& model)
    : QObject(window), m_window(window), m_panel(panel), m_ball(ball), m_model(model) {
    setObjectName(QStringLiteral("lessonTools"));
    m_actions = new TLessonActions(window, panel, ball);
    connect(m_actions->actDiagram, &QAction::triggered, this, &TLessonTools::OpenDiagram);
    // The pause command beside the panel's button: the same button pressed.
    connect(m_actions->actPause, &QAction::triggered, this, [this] {
        if (auto* pause = m_panel->findChild<QPushButton*>(QStringLiteral("pauseButton"))) {
            pause->click();
        }
        showRunning();
    });
    connect(m_actions->actSaveData, &QAction::triggered, this, &TLessonTools::SaveMeasurements);
    connect(m_actions->actCopyData, &QAction::triggered, this, &TLessonTools::CopyMeasurements);
    connect(m_actions->actClearData, &QAction::triggered, this, &TLessonTools::ClearMeasurements);
    connect(m_actions->actAbout, &QAction::triggered, this, &TLessonTools::ShowAbout);
    connect(m_actions->actShareSetup, &QAction::triggered, this, &TLessonTools::ShareSetup);
    // Once another program has taken the clipboard over, Qt lets the copied text go; the
    // pages it took go back to the system, not only to the heap.
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, [this] {
        if (m_holdsCopy && !QApplication::clipboard()->ownsClipboard()) {
            m_holdsCopy = false;
            ReturnFreedMemory();
        }
    });
    recordBenchLesson();
}

TLessonTools::~TLessonTools() = default;

void TLessonTools::showRunning() {
    m_actions->actPause->setText(m_model.running() ? qText(texts::Text::PauseCommand)
                                                   : qText(texts::Text::ResumeCommand));
}

void TLessonTools::addSceneAction(QAction* action) {
    m_actions->addSceneAction(action);
}

const lesson::Recording& TLessonTools::recording() const {
    return m_model.recording();
}

namespace {

// The work of a thread other than the window's computes with the simulation's 64-bit
// significand too (Windows starts threads with 53 bits), so that the derived columns come
// out as they do in the window.
void extendedPrecisionHere() {
#if TYNGDLEK_X87_EXTENDED
    SetX87Precision(X87Precision::Extended);
#endif
}

QByteArray measurementsOf(const lesson::Recording& recording, bool csv,
                          const std::string& decimalSeparator) {
    lesson::ExportOptions options;
    options.format = csv ? lesson::TableFormat::Csv : lesson::TableFormat::Tab;
    options.decimalSeparator = csv ? std::string(".") : decimalSeparator;
    // An hour is some twenty megabytes. Its size is counted first and the text written into
    // one array of exactly that size, the one copy that is kept: growing it on the way would
    // copy it and for a while hold it twice.
    qsizetype size = 0;
    lesson::WriteMeasurements(recording, options, [&size](std::string_view line) {
        size += static_cast<qsizetype>(line.size());
        return true;
    });
    QByteArray text;
    text.reserve(size);
    lesson::WriteMeasurements(recording, options, [&text](std::string_view line) {
        text.append(line.data(), static_cast<qsizetype>(line.size()));
        return true;
    });
    return text;
}

// libxlsxwriter writes to a file of its own naming and keeps its working files beside it, in
// a folder of this program's that goes once the workbook has been written in place (copied a
// piece at a time, like any other saved file written whole); nor does a program ended
// meanwhile leave them behind.
struct WorkbookFolder {
    ~WorkbookFolder() { folder.remove(); } // while its removal on a signal still stands

    QTemporaryDir folder;
    QString path = folder.filePath(QStringLiteral("arbetsbok.xlsx"));
    TRemovedIfEnded folderGoes{folder.path()};
    TRemovedIfEnded fileGoes{path};
};

TSaveContents workbookOf(const lesson::Recording& recording, const std::string& decimalSeparator) {
    auto made = std::make_shared<WorkbookFolder>();
    if (!made->folder.isValid()) {
        return TSaveContents::Failed(qText(texts::Text::WorkbookFolderNotMade));
    }
    const std::string failure =
        workbook::WriteWorkbook(recording, made->path.toUtf8().toStdString(),
                                made->folder.path().toUtf8().toStdString(), decimalSeparator);
    if (!failure.empty()) {
        return TSaveContents::Failed(QString::fromStdString(failure));
    }
    const QString path = made->path;
    return TSaveContents::MadeAs(path, std::move(made));
}

} // namespace

QByteArray TLessonTools::measurements(bool csv) {
    return measurementsOf(recording(), csv, m_model.decimalSeparator());
}

void TLessonTools::recordBenchLesson() {
#if TYNGDLEK_BENCH_HOOKS
    // Benchmark builds only (bench/lesson-perf.sh): as soon as the simulation has started, a
    // lesson of the given length is run and recorded at once, the ball put back near the top
    // every 30 s, so that every view, the diagram closed included, is measured with a full
    // hour behind it without waiting an hour.
    const qint64 seconds = qgetenv("TYNGDLEK_BENCH_RECORDED_SECONDS").toLongLong();
    if (seconds <= 0) {
        return;
    }
    auto* waiting = new QTimer(this);
    waiting->setInterval(20);
    connect(waiting, &QTimer::timeout, this, [this, waiting, seconds] {
        if (!m_model.running()) {
            return;
        }
        waiting->stop();
        waiting->deleteLater();
        for (qint64 n = 1; n <= seconds * 100; ++n) {
            m_model.tick();
            if (n % 3000 == 0) {
                m_model.placeBall(m_ball->x(), 72);
            }
        }
    });
    waiting->start();
#endif
}

void TLessonTools::OpenDiagram() {
    if (!m_diagram) {
        m_diagram = std::make_unique<TDiagramWindow>(m_model.recording(), m_actions->actSaveData,
                                                     m_actions->actClearData, m_actions->actPause);
        // The program's commands and their shortcuts work from the diagram too.
        m_diagram->addActions(m_window->actions());
        // The pause button there says what the simulation does, however it was paused.
        connect(m_diagram.get(), &TDiagramWindow::looking, this, &TLessonTools::showRunning);
    }
    showRunning();
    if (!m_diagram->isVisible()) {
        placeDiagram();
    }
    // A minimised diagram comes back as it was before, maximised or not.
    m_diagram->setWindowState(m_diagram->windowState() & ~Qt::WindowMinimized);
    m_diagram->show();
    m_diagram->raise();
    m_diagram->activateWindow();
}

void TLessonTools::ShareSetup() {
    if (!m_share) {
        m_share = std::make_unique<TShareWindow>(m_model);
        m_share->addActions(m_window->actions());
    }
    m_share->setWindowState(m_share->windowState() & ~Qt::WindowMinimized);
    m_share->show();
    m_share->askPageAddressOnce();
    m_share->raise();
    m_share->activateWindow();
}

void TLessonTools::placeDiagram() {
    const QRect available = m_window->screen()->availableGeometry();
    DiagramPlacementInput in;
    in.available = available;
    in.mainFrame = m_window->frameGeometry();
    const QPoint ball = m_ball->mapToGlobal(QPoint(0, 0));
    in.ballColumn = QRect(ball.x(), available.top(), m_ball->width(), available.height());
    in.panel = QRect(m_panel->mapToGlobal(QPoint(0, 0)), m_panel->size());
    in.designed = TDiagramWindow::DesignedSize;
    in.least = TDiagramWindow::CompactSize;
    in.frame = TDiagramWindow::FrameAllowance;
    const std::optional<DiagramPlacement> placed = PlaceDiagram(in);
    if (!placed) {
        m_diagram->fitInto(available);
        return;
    }
    if (placed->mainTo) {
        m_window->move(*placed->mainTo);
    }
    m_diagram->placeAt(placed->diagram);
}

bool TLessonTools::SaveMeasurements() {
    if (WorkRunning()) {
        return false; // a save or copy is under way; its progress window says so
    }
    // The file is made on another thread from a snapshot of the recording, which goes on
    // meanwhile; an hour takes seconds.
    const std::string separator = m_model.decimalSeparator();
    const auto from = [this, separator](auto make) {
        return [this, separator, make]() -> std::function<TSaveContents()> {
            std::shared_ptr<const lesson::Recording> snapshot = recording().snapshot();
            return [snapshot, separator, make] {
                extendedPrecisionHere();
                return make(*snapshot, separator);
            };
        };
    };
    TSaveRequest request;
    request.caption = qText(texts::Text::SaveMeasurementsTitle);
    request.progressText = qText(texts::Text::MeasurementsBeingSaved);
    request.suggestedName = qText(texts::Text::MeasurementsWorkbookName);
    TSaveFormat workbookFormat{qText(texts::Text::WorkbookFormat), QStringLiteral("xlsx"), {}, {}};
    workbookFormat.work =
        from([](const lesson::Recording& r, const std::string& s) { return workbookOf(r, s); });
    TSaveFormat csvFormat{qText(texts::Text::CsvFormat), QStringLiteral("csv"), {}, {}};
    csvFormat.work = from([](const lesson::Recording& r, const std::string& s) {
        return TSaveContents(measurementsOf(r, true, s));
    });
    TSaveFormat textFormat{
        qText(texts::Text::SpreadsheetTextFormat), QStringLiteral("txt"), {}, {}};
    textFormat.work = from([](const lesson::Recording& r, const std::string& s) {
        return TSaveContents(measurementsOf(r, false, s));
    });
    request.formats = {workbookFormat, csvFormat, textFormat};
    request.failureText = qText(texts::Text::MeasurementsNotSaved);
    request.failureCaption = m_window->windowTitle();
    const QString saved = SaveThroughQuestion(request);
    if (saved.isEmpty()) {
        return false;
    }
    // A failure has its message box; a success is otherwise silent to a reader.
    Accessibility::Announce(commandWindow(),
                            qText(texts::Text::MeasurementsSaved).arg(QFileInfo(saved).fileName()));
    return true;
}

void TLessonTools::CopyMeasurements() {
    if (WorkRunning()) {
        return;
    }
    // The text is made on another thread from a snapshot, as for a save.
    const std::unique_ptr<lesson::Recording> snapshot = recording().snapshot();
    const std::string separator = m_model.decimalSeparator();
    QByteArray text;
    RunWhileAnswering(qText(texts::Text::CopyMeasurementsCommand),
                      qText(texts::Text::MeasurementsBeingCopied), [&] {
                          extendedPrecisionHere();
                          text = measurementsOf(*snapshot, false, separator);
                      });
    QClipboard* clipboard = QApplication::clipboard();
    // The clipboard keeps one copy of the text, as UTF-8, until another program takes the
    // clipboard over. A copy made earlier goes first, so that two never live side by side.
    if (clipboard->ownsClipboard()) {
        clipboard->clear();
    }
    auto data = std::make_unique<QMimeData>();
    data->setData(QStringLiteral("text/plain"), text);
    text = QByteArray();                    // the mime data holds the one copy
    clipboard->setMimeData(data.release()); // the clipboard owns it from here
    m_holdsCopy = true;
    Accessibility::Announce(commandWindow(), qText(texts::Text::MeasurementsCopied));
}

QWidget* TLessonTools::commandWindow() const {
    // The diagram window when the command came from there, otherwise the main window.
    QWidget* active = QApplication::activeWindow();
    return active != nullptr && m_diagram && active == m_diagram.get() ? active : m_window;
}

void TLessonTools::ClearMeasurements() {
    m_model.recording().clear();
}

void TLessonTools::ShowAbout() {
    Dialogs().MessageBox(TLessonActions::aboutText(), qText(texts::Text::AboutCommand),
                         TMsgButtons::Ok, TMsgIcon::Information);
}
