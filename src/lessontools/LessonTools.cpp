#include "LessonTools.h"

#include "Dialogs.h"
#include "LessonActions.h"
#include "MeasurementTable.h"
#include "StdControls.h"
#include "WholeFile.h"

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

TLessonTools::TLessonTools(QWidget* window, QWidget* panel, QWidget* ball,
                           model::ProgramModel& model)
    : QObject(window), m_window(window), m_model(model) {
    setObjectName(QStringLiteral("lessonTools"));
    m_actions = new TLessonActions(window, panel, ball);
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
    return QByteArray::fromStdString(lesson::MeasurementsText(recording(), options));
}

void TLessonTools::OpenDiagram() {
#if TYNGDLEK_HAS_DIAGRAM
    if (!m_diagram) {
        m_diagram = std::make_unique<TDiagramWindow>(m_model.recording(), m_actions->actSaveData,
                                                     m_actions->actClearData);
        m_diagram->fitInto(m_window->screen()->availableGeometry());
    }
    m_diagram->show();
    m_diagram->raise();
    m_diagram->activateWindow();
#endif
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
            m_window->windowTitle(), TMsgButtons::Ok, TMsgIcon::Error);
        return false;
    }
    return true;
}

void TLessonTools::CopyMeasurements() {
    QApplication::clipboard()->setText(QString::fromUtf8(measurements(false)));
}

void TLessonTools::ClearMeasurements() {
    m_model.recording().clear();
}

void TLessonTools::ShowAbout() {
    Dialogs().MessageBox(TLessonActions::aboutText(), QStringLiteral("Om Tyngdlek"),
                         TMsgButtons::Ok, TMsgIcon::Information);
}
