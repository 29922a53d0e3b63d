/*
 * Creates the step and tempo commands and the caption over the scene, and shows the model's state
 * in them. Triggering a tempo command sets the model's tempo and leaves the caption alone. The
 * caption changes in showTempo and the step command's availability in showRunning. Both read the
 * model when called, so they must be called after its tempo or running state changes; the
 * constructor calls each once for the starting state.
 */
#include "TempoActions.h"

#include "Accessibility.h"
#include "Fonts.h"
#include "LessonActions.h"
#include "TextOf.h"

#include <QAction>
#include <QActionGroup>
#include <QFontMetrics>
#include <QLabel>
#include <QWidget>

namespace {

// The length is passed along because a string_view need not end in a zero byte.
QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Left of the ball's column (x = 240) and clear of the top edge; the panel is at the right.
constexpr int CaptionLeft = 10;
constexpr int CaptionTop = 8;

} // namespace

TTempoActions::TTempoActions(QWidget* window, QWidget* ball, TLessonActions& actions,
                             model::ProgramModel& model, std::function<void()> measure)
    : QObject(window), m_window(window), m_model(model), m_measure(std::move(measure)) {
    setObjectName(QStringLiteral("tempoActions"));
    actStep = makeAction("actStep", qText(texts::Text::StepCommand));
    actStep->setShortcut(QKeySequence(Qt::Key_Period));
    connect(actStep, &QAction::triggered, this, &TTempoActions::step);

    m_group = new QActionGroup(this);
    m_group->setExclusive(true);
    QList<QAction*> tempoEntries;
    for (const model::TempoInfo& info : model::Tempos) {
        // The enum value is the index into actTempo, here and in showTempo, so the values must
        // stay below the size of Tempos. Value 1 gives the object name "actTempo1".
        const auto index = static_cast<std::size_t>(info.tempo);
        const QByteArray name = "actTempo" + QByteArray::number(static_cast<int>(index));
        QAction* action = makeAction(name.constData(), fromUtf8(info.name));
        action->setCheckable(true);
        m_group->addAction(action);
        const model::Tempo tempo = info.tempo;
        // QAction emits triggered when the user activates it but not on setChecked, so the check
        // mark set in showTempo does not set the tempo again.
        connect(action, &QAction::triggered, this, [this, tempo] { m_model.setTempo(tempo); });
        actTempo[index] = action;
        tempoEntries << action;
    }
    actSlower = makeAction("actSlower", qText(texts::Text::SlowerCommand));
    actSlower->setShortcut(QKeySequence(Qt::Key_Less));
    connect(actSlower, &QAction::triggered, this,
            [this] { m_model.setTempo(model::SlowerTempo(m_model.tempo())); });
    actFaster = makeAction("actFaster", qText(texts::Text::FasterCommand));
    actFaster->setShortcut(QKeySequence(Qt::Key_Greater));
    connect(actFaster, &QAction::triggered, this,
            [this] { m_model.setTempo(model::FasterTempo(m_model.tempo())); });

    // Each call inserts before the same separator, so the groups stand in call order: the step
    // first, then the tempos.
    actions.addViewGroup({actStep});
    actions.addViewGroup(tempoEntries);

    caption = new QLabel(window);
    caption->setObjectName(QStringLiteral("tempoCaption"));
    caption->setFont(LayoutFont(11));
    QPalette white = caption->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    caption->setPalette(white);
    // The scene under it still answers the mouse: a right click opens the menu, a double
    // click hides the panel.
    caption->setAttribute(Qt::WA_TransparentForMouseEvents);
    caption->move(CaptionLeft, CaptionTop);
    // stackUnder works only between siblings, so the ball must be a direct child of the window.
    caption->stackUnder(ball);
    caption->hide();

    showTempo();
    showRunning();
}

QAction* TTempoActions::makeAction(const char* name, const QString& text) {
    auto* action = new QAction(text, m_window);
    action->setObjectName(QLatin1String(name));
    action->setShortcutContext(Qt::WindowShortcut);
    // The slower and faster commands are in no menu; being added to the window is what makes their
    // keys work.
    m_window->addAction(action);
    return action;
}

void TTempoActions::showTempo() {
    const model::Tempo tempo = m_model.tempo();
    QAction* checked = actTempo[static_cast<std::size_t>(tempo)];
    if (!checked->isChecked()) {
        // The exclusive group unchecks the previous entry.
        checked->setChecked(true);
    }
    const QString name = fromUtf8(model::Info(tempo).name);
    if (caption->text() != name) {
        caption->setText(name);
        // No layout manages the caption, so it is sized by hand to each new name.
        caption->resize(QFontMetrics(caption->font()).size(Qt::TextSingleLine, name));
    }
    caption->setVisible(tempo != model::Tempo::Normal);
}

void TTempoActions::showRunning() {
    actStep->setEnabled(!m_model.running());
}

void TTempoActions::step() {
    // An empty std::function throws when called, so a missing callback is skipped.
    if (m_measure) {
        m_measure();
    }
    if (!m_model.step()) {
        return;
    }
    // One short announcement of what the panel now shows.
    const std::array<std::string, 4> texts = m_model.readoutTexts();
    // The arg overload with several strings replaces all markers in one pass, so a percent sign in
    // a reading is not taken for one.
    Accessibility::Announce(
        m_window, qText(texts::Text::StepAnnouncement)
                      .arg(QString::fromStdString(texts[0]), QString::fromStdString(texts[1]),
                           QString::fromStdString(texts[2]), QString::fromStdString(texts[3])));
}
