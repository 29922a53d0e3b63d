#include "LessonTools.h"

#include "Accessibility.h"
#include "Dialogs.h"
#include "FreedMemory.h"
#include "LessonActions.h"
#include "MeasurementTable.h"
#include "SaveQuestion.h"
#include "StdControls.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QMimeData>
#include <QScreen>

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
    // Once another program has taken the clipboard over, Qt lets the copied text go; the
    // pages it took go back to the system, not only to the heap.
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, [this] {
        if (m_holdsCopy && !QApplication::clipboard()->ownsClipboard()) {
            m_holdsCopy = false;
            ReturnFreedMemory();
        }
    });
}

TLessonTools::~TLessonTools() = default;

void TLessonTools::showRunning() {
    m_actions->actPause->setText(m_model.running() ? QStringLiteral("Paus")
                                                   : QStringLiteral("Fortsätt"));
}

void TLessonTools::addSceneAction(QAction* action) {
    m_actions->addSceneAction(action);
}

const lesson::Recording& TLessonTools::recording() const {
    return m_model.recording();
}

QByteArray TLessonTools::measurements(bool csv) {
    lesson::ExportOptions options;
    options.format = csv ? lesson::TableFormat::Csv : lesson::TableFormat::Tab;
    options.decimalSeparator = csv ? std::string(".") : m_model.decimalSeparator();
    // An hour is some twenty megabytes. Its size is counted first and the text written into
    // one array of exactly that size, the one copy that is kept: growing it on the way would
    // copy it and for a while hold it twice.
    qsizetype size = 0;
    lesson::WriteMeasurements(recording(), options, [&size](std::string_view line) {
        size += static_cast<qsizetype>(line.size());
        return true;
    });
    QByteArray text;
    text.reserve(size);
    lesson::WriteMeasurements(recording(), options, [&text](std::string_view line) {
        text.append(line.data(), static_cast<qsizetype>(line.size()));
        return true;
    });
    return text;
}

void TLessonTools::OpenDiagram() {
#if TYNGDLEK_BENCH_HOOKS
    // Benchmark builds only (bench/lesson-perf.sh): before the diagram first opens, a lesson
    // of the given length is run and recorded at once, the ball put back near the top every
    // 30 s, so the diagram can be measured over a full hour without waiting an hour.
    if (!m_diagram) {
        const qint64 seconds = qgetenv("TYNGDLEK_BENCH_RECORDED_SECONDS").toLongLong();
        for (qint64 n = 1; n <= seconds * 100; ++n) {
            m_model.tick();
            if (n % 3000 == 0) {
                m_model.placeBall(m_ball->x(), 72);
            }
        }
    }
#endif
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
    TSaveRequest request;
    request.caption = QStringLiteral("Spara mätvärden");
    request.suggestedName = QStringLiteral("tyngdlek-mätvärden.csv");
    request.formats = {
        {QStringLiteral("CSV (*.csv)"), QStringLiteral("csv"),
         [this] { return measurements(true); }},
        {QStringLiteral("Text för kalkylprogram (*.txt)"), QStringLiteral("txt"),
         [this] { return measurements(false); }},
    };
    request.failureText = QStringLiteral("Mätvärdena kunde inte sparas i\n%1\n\n%2");
    request.failureCaption = m_window->windowTitle();
    const QString saved = SaveThroughQuestion(request);
    if (saved.isEmpty()) {
        return false;
    }
    // A failure has its message box; a success is otherwise silent to a reader.
    Accessibility::Announce(
        commandWindow(),
        QStringLiteral("Mätvärdena är sparade i %1").arg(QFileInfo(saved).fileName()));
    return true;
}

void TLessonTools::CopyMeasurements() {
    QClipboard* clipboard = QApplication::clipboard();
    // The clipboard keeps one copy of the text, as UTF-8, until another program takes the
    // clipboard over. A copy made earlier goes first, so that two never live side by side.
    if (clipboard->ownsClipboard()) {
        clipboard->clear();
    }
    auto data = std::make_unique<QMimeData>();
    data->setData(QStringLiteral("text/plain"), measurements(false));
    clipboard->setMimeData(data.release()); // the clipboard owns it from here
    m_holdsCopy = true;
    Accessibility::Announce(commandWindow(),
                            QStringLiteral("Mätvärdena är kopierade till urklipp"));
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
    Dialogs().MessageBox(TLessonActions::aboutText(), QStringLiteral("Om Tyngdlek"),
                         TMsgButtons::Ok, TMsgIcon::Information);
}
