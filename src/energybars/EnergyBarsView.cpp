/*
 * Draws a fixed panel of energy bars over the scene and limits how often it is redrawn. A
 * checkable action shows or hides the view; while it is visible, changes of the model come in
 * through modelChanged, which refreshes at once or leaves a flag for a 40 ms timer. A refresh
 * turns the model's state into looks, and the view asks for a paint only when they differ from
 * those it holds.
 */
#include "EnergyBarsView.h"

#include "ColourOf.h"
#include "Fonts.h"
#include "LessonActions.h"
#include "TextOf.h"

#include <QAction>
#include <QFontMetrics>
#include <QPainter>
#include <QTimer>

namespace {

// Left of the ball's column (x = 240), under the time line.
constexpr int Left = 10;
constexpr int Top = 80;
constexpr int Width = 222;
constexpr int Padding = 6;
constexpr int RowHeight = 34; // a label line and a bar
constexpr int BarHeight = 12;
constexpr int TitleHeight = 20;
constexpr int NoteHeight = 30;

QString fromStd(const std::string& text) {
    return QString::fromStdString(text);
}

bool sameLook(const presentation::EnergyBarLook& a, const presentation::EnergyBarLook& b) {
    return a.label == b.label && a.value == b.value && a.fraction == b.fraction &&
           a.colour == b.colour;
}

} // namespace

TEnergyBarsView::TEnergyBarsView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("energyBars"));
    setFont(LayoutFont(9));
    setGeometry(Left, Top, Width,
                TitleHeight + static_cast<int>(presentation::EnergyBarCount) * RowHeight +
                    NoteHeight + 2 * Padding);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Opaque: a tick redraws the bars alone, not the scene's picture under them.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAccessibleName(qText(texts::Text::EnergyBarsTitle));
}

void TEnergyBarsView::setLooks(
    const std::array<presentation::EnergyBarLook, presentation::EnergyBarCount>& looks) {
    bool same = true;
    for (std::size_t i = 0; i < looks.size(); ++i) {
        same = same && sameLook(looks[i], m_looks[i]);
    }
    if (same) {
        return;
    }
    m_looks = looks;
    QString description;
    for (const auto& look : m_looks) {
        description +=
            fromStd(look.label) + QStringLiteral(" ") + fromStd(look.value) + QStringLiteral(". ");
    }
    setAccessibleDescription(description.trimmed());
    update();
}

void TEnergyBarsView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Qt does not clear an opaque widget before painting, so this fill must cover the whole
    // rectangle or old pixels would remain.
    painter.fillRect(rect(), qColour(presentation::EnergyBarsGround));
    painter.setPen(qColour(presentation::EnergyBarsText));
    QFont bold = font();
    bold.setBold(true);
    painter.setFont(bold);
    const int inner = width() - 2 * Padding;
    painter.drawText(QRect(Padding, Padding, inner, TitleHeight), Qt::AlignLeft | Qt::AlignVCenter,
                     qText(texts::Text::EnergyBarsTitle));
    painter.setFont(font());
    const QFontMetrics metrics(font());
    int y = Padding + TitleHeight;
    for (const auto& look : m_looks) {
        const QRect line(Padding, y, inner, metrics.height());
        painter.setPen(qColour(presentation::EnergyBarsText));
        painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter,
                         metrics.elidedText(fromStd(look.label), Qt::ElideRight, inner - 70));
        painter.drawText(line, Qt::AlignRight | Qt::AlignVCenter, fromStd(look.value));
        // Text height + 2 + 12 has to fit in RowHeight (34), so a font taller than 20 pixels would
        // push the bar into the next row.
        const int barTop = y + metrics.height() + 2;
        painter.fillRect(QRect(Padding, barTop, inner, BarHeight),
                         qColour(presentation::EnergyBarsTrack));
        // Rounded to the nearest pixel: with inner = 210, a fraction of 0.25 gives 52.5 + 0.5 =
        // 53. The fraction is not clamped here and must lie in 0 to 1 for the bar to stay on its
        // track.
        const int barWidth = static_cast<int>(look.fraction * inner + 0.5);
        painter.fillRect(QRect(Padding, barTop, barWidth, BarHeight), QColor::fromRgb(look.colour));
        y += RowHeight;
    }
    painter.setPen(qColour(presentation::EnergyBarsNote));
    painter.drawText(QRect(Padding, y, inner, NoteHeight), Qt::AlignLeft | Qt::TextWordWrap,
                     qText(texts::Text::EnergyNote));
}

TEnergyBars::TEnergyBars(QWidget* window, QWidget* ball, TLessonActions& actions,
                         const model::ProgramModel& model)
    : QObject(window), m_model(model) {
    setObjectName(QStringLiteral("energyBarsCommand"));
    actEnergyBars = new QAction(qText(texts::Text::EnergyBarsCommand), window);
    actEnergyBars->setObjectName(QStringLiteral("actEnergyBars"));
    actEnergyBars->setCheckable(true);
    actEnergyBars->setShortcut(QKeySequence(QStringLiteral("E")));
    actEnergyBars->setShortcutContext(Qt::WindowShortcut);
    window->addAction(actEnergyBars);
    connect(actEnergyBars, &QAction::toggled, this, &TEnergyBars::setShown);
    actions.addViewGroup({actEnergyBars});

    view = new TEnergyBarsView(window);
    // stackUnder works only between siblings, so the ball must be a child of the same window.
    view->stackUnder(ball);
    view->hide();

    m_pace = new QTimer(this);
    m_pace->setSingleShot(true);
    m_pace->setInterval(40);
    // Restarting after a delayed draw keeps the 40 ms gap. With ticks at 0, 10 and 20 ms, the
    // first is drawn at once and the others share one draw at 40 ms; if nothing is pending, the
    // timer stays stopped and the next tick draws at once.
    connect(m_pace, &QTimer::timeout, this, [this] {
        if (m_pending) {
            m_pending = false;
            refresh();
            m_pace->start();
        }
    });
}

// Visibility is set first because modelChanged returns early for a hidden view; the bars are thus
// current when they appear.
void TEnergyBars::setShown(bool shown) {
    view->setVisible(shown);
    modelChanged();
}

void TEnergyBars::modelChanged() {
    if (!view->isVisible()) {
        return;
    }
    // Dropping the flag and the timer prevents a late second draw, and lets the first tick after a
    // resume draw at once.
    if (!m_model.running()) {
        m_pending = false;
        m_pace->stop();
        refresh();
    } else if (m_pace->isActive()) {
        m_pending = true;
    } else {
        refresh();
        m_pace->start();
    }
}

// The account is updated only here, so it does not see ticks that were skipped by the pacing or
// came while the view was hidden.
void TEnergyBars::refresh() {
    view->setLooks(
        presentation::EnergyBarLooks(m_account.update(m_model), m_model.decimalSeparator()));
}
