#include "LessonTools.h"

#include "Dialogs.h"
#include "Form1.h"
#include "LessonActions.h"
#include "MeasurementTable.h"
#include "SaveQuestion.h"
#include "StdControls.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QScreen>

#if TYNGDLEK_HAS_DIAGRAM
#include "DiagramWindow.h"
#else
// A build whose Qt has no Charts module has no diagram window; the type is only named.
class TDiagramWindow : public QWidget {};
#endif

TLessonTools::TLessonTools(TForm1* form) : QObject(form), m_form(form) {
    setObjectName(QStringLiteral("LessonTools"));
    m_actions = new TLessonActions(form, form->pnCtrls, form->Ball);
    // Placing the ball from the keyboard belongs with what the scene offers.
    m_actions->addSceneAction(form->actDropFromHeight);
    connect(m_actions->actDiagram, &QAction::triggered, this, &TLessonTools::OpenDiagram);
#if !TYNGDLEK_HAS_DIAGRAM
    // Nothing to open: the command is neither shown nor reachable by its shortcut.
    m_actions->actDiagram->setVisible(false);
    m_actions->actDiagram->setEnabled(false);
#endif
    connect(m_actions->actSaveData, &QAction::triggered, this, &TLessonTools::SaveMeasurements);
    connect(m_actions->actCopyData, &QAction::triggered, this, &TLessonTools::CopyMeasurements);
    connect(m_actions->actClearData, &QAction::triggered, this, &TLessonTools::ClearMeasurements);
    connect(m_actions->actAbout, &QAction::triggered, this, &TLessonTools::ShowAbout);
}

TLessonTools::~TLessonTools() = default;

void TLessonTools::Start() {
    const int body = m_form->lbPlanetSelector->currentRow();
    const QListWidgetItem* item = m_form->lbPlanetSelector->item(body);
    m_recording.start(SimState, m_form->sceneGeometry(), body,
                      item ? item->text().toStdString() : std::string());
    m_started = true;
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
#if TYNGDLEK_HAS_DIAGRAM
    if (!m_diagram) {
        m_diagram = std::make_unique<TDiagramWindow>(m_recording, m_actions->actSaveData,
                                                     m_actions->actClearData);
        m_diagram->fitInto(m_form->screen()->availableGeometry());
    }
    // A minimised diagram comes back as it was before, maximised or not.
    m_diagram->setWindowState(m_diagram->windowState() & ~Qt::WindowMinimized);
    m_diagram->show();
    m_diagram->raise();
    m_diagram->activateWindow();
#endif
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
    request.failureCaption = m_form->windowTitle();
    return !SaveThroughQuestion(request).isEmpty();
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
