#include "LessonTools.h"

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
#include <QMimeData>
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
#if TYNGDLEK_HAS_DIAGRAM
    if (!m_diagram) {
        m_diagram = std::make_unique<TDiagramWindow>(m_model.recording(), m_actions->actSaveData,
                                                     m_actions->actClearData);
        m_diagram->fitInto(m_window->screen()->availableGeometry());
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
    request.failureCaption = m_window->windowTitle();
    return !SaveThroughQuestion(request).isEmpty();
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
}

void TLessonTools::ClearMeasurements() {
    m_model.recording().clear();
}

void TLessonTools::ShowAbout() {
    Dialogs().MessageBox(TLessonActions::aboutText(), QStringLiteral("Om Tyngdlek"),
                         TMsgButtons::Ok, TMsgIcon::Information);
}
