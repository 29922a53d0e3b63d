/*
 * Lets the user move through the model's recording with a step-back action, a continue action and
 * a slider. Input goes to the model, and showState brings the model's state back to the actions,
 * slider, caption and diagram. The handlers do not call showState themselves, so it has to be
 * called whenever the model changes. Before another tick is shown, the window's scene is measured
 * for the model.
 */
#include "ReplayActions.h"

#include "Accessibility.h"
#include "DiagramWindow.h"
#include "Dialogs.h"
#include "Fonts.h"
#include "LessonActions.h"
#include "LessonTools.h"
#include "TextOf.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QSignalBlocker>
#include <QSlider>
#include <QWidget>

namespace {

// Under the tempo's caption, left of the ball's column (x = 240).
constexpr int Left = 10;
constexpr int CaptionTop = 30;
constexpr int LineTop = 50;
constexpr int Width = 220;

QString fromStd(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

TReplayActions::TReplayActions(QWidget* window, TLessonTools& tools, QAction* stepForward,
                               model::ProgramModel& model, std::function<void()> measure)
    : QObject(window), m_window(window), m_tools(tools), m_model(model),
      m_measure(std::move(measure)) {
    // The lesson tools must already have their actions, since these are dereferenced here and
    // their scene menu is used below.
    TLessonActions& actions = *tools.actions();
    setObjectName(QStringLiteral("replayActions"));
    actStepBack = makeAction("actStepBack", qText(texts::Text::StepBackCommand), QLatin1Char(','));
    connect(actStepBack, &QAction::triggered, this, &TReplayActions::stepBack);
    actContinueHere =
        makeAction("actContinueHere", qText(texts::Text::ContinueHereCommand), QLatin1Char('H'));
    connect(actContinueHere, &QAction::triggered, this, &TReplayActions::continueHere);
    // Beside "Steg framåt", in its group.
    QMenu* menu = actions.sceneMenu();
    const QList<QAction*> entries = menu->actions();
    const qsizetype at = entries.indexOf(stepForward);
    if (at >= 0 && at + 1 < entries.size()) {
        // insertActions puts the new entries before the given one, so naming the entry after
        // stepForward places them directly behind it. If stepForward is last or not in the menu,
        // they get a group of their own.
        menu->insertActions(entries[at + 1], {actStepBack, actContinueHere});
    } else {
        actions.addViewGroup({actStepBack, actContinueHere});
    }

    timeCaption = new QLabel(window);
    timeCaption->setObjectName(QStringLiteral("timeLineCaption"));
    timeCaption->setFont(LayoutFont(10));
    QPalette white = timeCaption->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    timeCaption->setPalette(white);
    // The caption lies over the scene, so clicks on it must pass through to what is beneath.
    timeCaption->setAttribute(Qt::WA_TransparentForMouseEvents);
    timeCaption->setGeometry(Left, CaptionTop, Width, 18);

    timeLine = new QSlider(Qt::Horizontal, window);
    timeLine->setObjectName(QStringLiteral("timeLine"));
    timeLine->setAccessibleName(qText(texts::Text::TimeLineName));
    timeLine->setAccessibleDescription(qText(texts::Text::TimeLineDescription));
    timeLine->setGeometry(Left, LineTop, Width, 22);
    timeLine->setSingleStep(1);
    timeLine->setPageStep(100);
    timeLine->setFocusPolicy(Qt::StrongFocus);
    connect(timeLine, &QSlider::valueChanged, this, [this](int value) {
        // An empty std::function throws when called, so a missing measure is skipped.
        if (m_measure) {
            m_measure();
        }
        if (value >= 0 && m_model.showRecordedTick(static_cast<std::size_t>(value))) {
            announce();
        }
    });
    showState();
}

QAction* TReplayActions::makeAction(const char* name, const QString& text, QChar key) {
    auto* action = new QAction(text, m_window);
    action->setObjectName(QLatin1String(name));
    action->setShortcut(QKeySequence(QString(key)));
    action->setShortcutContext(Qt::WindowShortcut);
    m_window->addAction(action);
    return action;
}

void TReplayActions::showState() {
    const lesson::Recording& recording = m_model.recording();
    // A model that has not started is not running either, but does not count as paused.
    const bool paused = m_model.started() && !m_model.running();
    const bool any = !recording.empty();
    actStepBack->setEnabled(paused && any);
    actContinueHere->setEnabled(m_model.replaying());
    // While the ball is dragged the time line is hidden, though the step-back action stays
    // enabled.
    const bool shown = paused && any && !m_model.dragging();
    timeLine->setVisible(shown);
    timeCaption->setVisible(shown);
    if (!shown) {
        return;
    }
    // The recording is not empty here, so size() - 1 cannot wrap; the cap keeps the index within
    // the slider's int.
    const int last = static_cast<int>(std::min<std::size_t>(recording.size() - 1, 0x7fffffff));
    // Outside a replay the slider rests at the newest tick.
    const int at = m_model.replaying() ? static_cast<int>(m_model.replayIndex()) : last;
    {
        // Without this, setRange and setValue could emit valueChanged, and the handler would take
        // the model's own state for a user's move, show a recorded tick and announce it.
        const QSignalBlocker quiet(timeLine);
        if (timeLine->maximum() != last) {
            timeLine->setRange(0, last);
        }
        if (timeLine->value() != at) {
            timeLine->setValue(at);
        }
    }
    const lesson::TickRecord tick = recording.tick(static_cast<std::size_t>(at));
    // tick.t is the recorded time, while tick.tick in the caption is the tick's own number, which
    // is read from the record and not taken from the slider's position.
    const std::string time = FormatReadout(tick.t, m_model.decimalSeparator());
    const QString text =
        m_model.replaying()
            ? qText(texts::Text::TimeLineShown)
                  .arg(QString::number(tick.tick),
                       QString::number(recording.tick(static_cast<std::size_t>(last)).tick),
                       fromStd(time))
            : qText(texts::Text::TimeLinePresent).arg(QString::number(tick.tick), fromStd(time));
    if (timeCaption->text() != text) {
        timeCaption->setText(text);
    }
    // The diagram's cursor at the tick shown.
    TDiagramWindow* diagram = m_tools.diagram();
    if (m_model.replaying() && diagram && diagram->isVisible()) {
        diagram->showValuesAt(static_cast<double>(tick.t));
    }
}

void TReplayActions::announce() {
    const std::array<std::string, 4> texts = m_model.readoutTexts();
    const lesson::TickRecord tick = m_model.recording().tick(m_model.replayIndex());
    Accessibility::Announce(m_window,
                            qText(texts::Text::ReplayAnnouncement)
                                .arg(QString::number(tick.tick), fromStd(texts[0]),
                                     fromStd(texts[1]), fromStd(texts[2]), fromStd(texts[3])));
}

// Measures first, as the slider does, and announces only if the model did step.
void TReplayActions::stepBack() {
    if (m_measure) {
        m_measure();
    }
    if (m_model.stepBack()) {
        announce();
    }
}

void TReplayActions::continueHere() {
    if (!m_model.replaying()) {
        return;
    }
    const std::size_t dropped = m_model.ticksAfterShown();
    // At the newest tick nothing would be lost, so the question is skipped. With 10 recorded ticks
    // after the one shown, it names that tick, its time and the number 10.
    if (dropped > 0) {
        const lesson::TickRecord tick = m_model.recording().tick(m_model.replayIndex());
        const QString question =
            qText(texts::Text::ContinueHereQuestion)
                .arg(QString::number(tick.tick),
                     fromStd(FormatReadout(tick.t, m_model.decimalSeparator())),
                     QString::number(dropped));
        // Any answer but Yes leaves the recording and the replay as they were.
        if (Dialogs().message(question, qText(texts::Text::ContinueHereTitle), TMsgButtons::YesNo,
                              TMsgIcon::Warning) != TMsgResult::Yes) {
            return;
        }
    }
    m_model.continueFromShown();
}
