#include "LessonTools.h"

#include "Dialogs.h"
#include "Form1.h"
#include "LessonActions.h"
#include "MeasurementTable.h"
#include "StdControls.h"
#include "WholeFile.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QScreen>

#include "DiagramPlacement.h"
#include "DiagramWindow.h"

TLessonTools::TLessonTools(TForm1* form) : QObject(form), m_form(form) {
    setObjectName(QStringLiteral("LessonTools"));
    m_actions = new TLessonActions(form, form->pnCtrls, form->Ball);
    // Placing the ball from the keyboard belongs with what the scene offers.
    m_actions->addSceneAction(form->actDropFromHeight);
    connect(m_actions->actDiagram, &QAction::triggered, this, &TLessonTools::OpenDiagram);
    connect(m_actions->actPause, &QAction::triggered, form, &TForm1::TogglePause);
    connect(m_actions->actSaveData, &QAction::triggered, this, &TLessonTools::SaveMeasurements);
    connect(m_actions->actCopyData, &QAction::triggered, this, &TLessonTools::CopyMeasurements);
    connect(m_actions->actClearData, &QAction::triggered, this, &TLessonTools::ClearMeasurements);
    connect(m_actions->actAbout, &QAction::triggered, this, &TLessonTools::ShowAbout);
}

TLessonTools::~TLessonTools() = default;

#if TYNGDLEK_BENCH_HOOKS
namespace {
class SilentHost final : public StepHost {
public:
    void SetBallTop(std::int32_t) override {}
    void SetReadout(Readout, const std::string&) override {}
    bool TimerEnabled() const override { return true; }
    void TogglePause() override {}
};
} // namespace
#endif

void TLessonTools::Start() {
    const int body = m_form->lbPlanetSelector->currentRow();
    const QListWidgetItem* item = m_form->lbPlanetSelector->item(body);
    m_recording.start(SimState, m_form->sceneGeometry(), body,
                      item ? item->text().toStdString() : std::string());
    m_started = true;
#if TYNGDLEK_BENCH_HOOKS
    // Benchmark builds only (bench/lesson-perf.sh): a lesson of the given length recorded at
    // once, the ball dropped from near the top every 30 s, so the diagram can be measured
    // over a full hour without waiting an hour. The window then goes on from that state.
    const qint64 seconds = qgetenv("TYNGDLEK_BENCH_RECORDED_SECONDS").toLongLong();
    if (seconds > 0) {
        SilentHost host;
        SceneGeometry scene = m_form->sceneGeometry();
        for (qint64 n = 1; n <= seconds * 100; ++n) {
            StepReadings readings;
            SimStep(SimState, scene, host, readings);
            scene.BallTop = readings.top;
            m_recording.recordTick(SimState, scene, readings);
            if (n % 3000 == 0) {
                m_recording.dragStarted(SimState, scene);
                SimState.y = PTM(SimState, 72);
                SimState.v = 0;
                scene.BallTop = 72;
                m_recording.dragReleased(SimState, scene);
            }
        }
    }
#endif
}

void TLessonTools::Tick(const SceneGeometry& scene, const StepReadings& readings) {
    if (!m_started) {
        return;
    }
    m_recording.recordTick(SimState, scene, readings);
}

void TLessonTools::DragStarted() {
    if (!m_started) {
        return;
    }
    m_dragging = true;
    m_recording.dragStarted(SimState, m_form->sceneGeometry());
}

void TLessonTools::DragReleased() {
    if (!m_started || !m_dragging) {
        return;
    }
    m_dragging = false;
    m_recording.dragReleased(SimState, m_form->sceneGeometry());
}

void TLessonTools::BodyChanged(int index) {
    if (!m_started) {
        return;
    }
    const QListWidgetItem* item = m_form->lbPlanetSelector->item(index);
    m_recording.bodyChanged(SimState, m_form->sceneGeometry(), index,
                            item ? item->text().toStdString() : std::string());
}

void TLessonTools::BounceFactorChanged() {
    if (m_started) {
        m_recording.bounceFactorChanged(SimState, m_form->sceneGeometry());
    }
}

void TLessonTools::MassChanged() {
    if (m_started) {
        m_recording.massChanged(SimState, m_form->sceneGeometry());
    }
}

void TLessonTools::ScaleChanged() {
    if (m_started) {
        m_recording.scaleChanged(SimState, m_form->sceneGeometry());
    }
}

void TLessonTools::PauseToggled() {
    m_actions->actPause->setText(m_form->Timer->isActive() ? QStringLiteral("Paus")
                                                           : QStringLiteral("Fortsätt"));
    // A drag pauses and resumes the timer itself; its own events say so. The step's own pause
    // when the ball falls out is recorded too, and the recording folds it into the fall-off.
    if (!m_started || m_dragging) {
        return;
    }
    if (m_form->Timer->isActive()) {
        m_recording.resumed(SimState, m_form->sceneGeometry());
    } else {
        m_recording.paused(SimState, m_form->sceneGeometry());
    }
}

const lesson::Recording& TLessonTools::recording() const {
    return m_recording;
}

QByteArray TLessonTools::measurements(bool csv) {
    lesson::ExportOptions options;
    options.format = csv ? lesson::TableFormat::Csv : lesson::TableFormat::Tab;
    options.decimalSeparator = csv ? std::string(".") : m_form->decimalSeparator().toStdString();
    return QByteArray::fromStdString(lesson::MeasurementsText(recording(), options));
}

void TLessonTools::OpenDiagram() {
    if (!m_diagram) {
        m_diagram = std::make_unique<TDiagramWindow>(m_recording, m_actions->actSaveData,
                                                     m_actions->actClearData, m_actions->actPause);
        // The program's commands and their shortcuts work from the diagram too.
        m_diagram->addActions(m_form->actions());
    }
    if (!m_diagram->isVisible()) {
        placeDiagram();
    }
    m_diagram->show();
    m_diagram->raise();
    m_diagram->activateWindow();
}

void TLessonTools::placeDiagram() {
    const QRect available = m_form->screen()->availableGeometry();
    DiagramPlacementInput in;
    in.available = available;
    in.mainFrame = m_form->frameGeometry();
    const QPoint ball = m_form->Ball->mapToGlobal(QPoint(0, 0));
    in.ballColumn = QRect(ball.x(), available.top(), m_form->Ball->width(), available.height());
    in.panel = QRect(m_form->pnCtrls->mapToGlobal(QPoint(0, 0)), m_form->pnCtrls->size());
    in.designed = TDiagramWindow::DesignedSize;
    in.least = TDiagramWindow::CompactSize;
    in.frame = TDiagramWindow::FrameAllowance;
    const std::optional<DiagramPlacement> placed = PlaceDiagram(in);
    if (!placed) {
        m_diagram->fitInto(available);
        return;
    }
    if (placed->mainTo) {
        m_form->move(*placed->mainTo);
    }
    m_diagram->placeAt(placed->diagram);
}

bool TLessonTools::SaveMeasurements() {
    const QStringList types = {QStringLiteral("CSV (*.csv)"),
                               QStringLiteral("Text för kalkylprogram (*.txt)")};
    const TSaveAnswer answer = Dialogs().SaveFile(
        QStringLiteral("Spara mätvärden"),
        SuggestedSavePath(QStringLiteral("tyngdlek-mätvärden.csv"), false), types);
    if (answer.path.isEmpty()) {
        return false;
    }
    const QString error = WriteWholeFile(answer.path, measurements(answer.filterIndex != 1));
    if (error.isEmpty()) {
        RememberSaveFolder(answer.path);
    } else {
        Dialogs().MessageBox(
            QStringLiteral("Mätvärdena kunde inte sparas i\n%1\n\n%2").arg(answer.path, error),
            m_form->windowTitle(), TMsgButtons::Ok, TMsgIcon::Error);
        return false;
    }
    return true;
}

void TLessonTools::CopyMeasurements() {
    QApplication::clipboard()->setText(QString::fromUtf8(measurements(false)));
}

void TLessonTools::ClearMeasurements() {
    m_recording.clear();
}

void TLessonTools::ShowAbout() {
    Dialogs().MessageBox(TLessonActions::aboutText(), QStringLiteral("Om Tyngdlek"),
                         TMsgButtons::Ok, TMsgIcon::Information);
}
