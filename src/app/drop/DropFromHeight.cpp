/*
 * Asks for a height and passes the typed text to the model, which drops the ball or answers with a
 * message. Two scope objects surround the exchange: one holds the model's time, the other watches
 * the application for dialogs being shown and moves them over the window. The action created here
 * is the keyboard's route into the same function.
 */
#include "DropFromHeight.h"

#include "Dialogs.h"
#include "MainWindow.h"
#include "TextOf.h"

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QKeySequence>
#include <QScreen>

#include <algorithm>

namespace {

// Holds time for as long as it lives and lets it go on afterwards, whatever way the question
// ends.
class HoldWhileAsking {
public:
    explicit HoldWhileAsking(model::ProgramModel& model) : m_model(model) {
        m_model.beginQuestion();
    }
    ~HoldWhileAsking() { m_model.endQuestion(); }
    // A copy would call endQuestion() a second time for a single beginQuestion().
    HoldWhileAsking(const HoldWhileAsking&) = delete;
    HoldWhileAsking& operator=(const HoldWhileAsking&) = delete;

private:
    model::ProgramModel& m_model;
};

} // namespace

TDialogOverWindow::TDialogOverWindow(QWidget* window) : m_window(window) {
    // The filter sits on the application because the dialogs are created elsewhere and cannot be
    // reached from here. The application object must therefore exist before this one and outlive
    // it.
    QCoreApplication::instance()->installEventFilter(this);
}

TDialogOverWindow::~TDialogOverWindow() {
    QCoreApplication::instance()->removeEventFilter(this);
}

// Returns false on every path, so the event still reaches the dialog; the filter only moves it.
bool TDialogOverWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Show || m_window.isNull()) {
        return false;
    }
    auto* dialog = qobject_cast<QDialog*>(watched);
    if (dialog == nullptr || !dialog->isWindow() || dialog == m_window) {
        return false;
    }
    // Placed as it is shown, before it reaches the screen.
    const QRect over = m_window->frameGeometry();
    QRect placed(QPoint(), dialog->frameGeometry().size());
    placed.moveCenter(over.center());
    if (const QScreen* screen = m_window->screen()) {
        const QRect room = screen->availableGeometry();
        // The upper bound is the last left edge that keeps the dialog inside: in a room from 0 to
        // 1919, a width of 400 gives 1919 + 1 - 400 = 1520. A width of 2000 would give -80;
        // std::max lifts that to 0, since std::clamp requires its bounds in order.
        placed.moveLeft(std::clamp(placed.left(), room.left(),
                                   std::max(room.left(), room.right() + 1 - placed.width())));
        // By the same rule, a dialog taller than the room starts at its top edge, leaving the
        // title bar in view.
        placed.moveTop(std::clamp(placed.top(), room.top(),
                                  std::max(room.top(), room.bottom() + 1 - placed.height())));
    }
    dialog->move(placed.topLeft());
    return false;
}

QKeySequence DropFromHeightShortcut() {
    return QKeySequence(Qt::CTRL | Qt::Key_H);
}

QAction* CreateDropFromHeightAction(MainWindow& window) {
    auto* action = new QAction(qText(texts::Text::DropFromHeightCommand), &window);
    action->setObjectName(QStringLiteral("dropFromHeightAction"));
    action->setShortcut(DropFromHeightShortcut());
    action->setShortcutContext(Qt::WindowShortcut);
    action->setToolTip(qText(texts::Text::DropFromHeightTip));
    // With the window as context object the connection ends when the window does, so the captured
    // reference is not used afterwards.
    QObject::connect(action, &QAction::triggered, &window,
                     [&window] { DropBallFromHeight(window); });
    window.addAction(action);
    return action;
}

void DropBallFromHeight(MainWindow& window) {
    model::ProgramModel& model = window.model();
    // Lives to the end of the function, so time also stands still while a refusal is on show.
    const HoldWhileAsking hold(model);
    QString answer;
    const TDialogOverWindow placement(&window);
    if (!Dialogs().InputQuery(window.windowTitle(), qText(texts::Text::DropHeightPrompt), answer)) {
        return; // cancelled: nothing happened, nothing to record
    }
    // Measured after the question, as the window may have changed while it was open.
    window.measureScene();
    const model::DropAnswer dropped = model.dropFromHeight(answer.toStdString());
    if (!dropped.message.empty()) {
        Dialogs().MessageBox(QString::fromStdString(dropped.message), window.windowTitle(),
                             TMsgButtons::Ok, TMsgIcon::None);
    }
}
