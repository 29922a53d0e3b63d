#include "DropFromHeight.h"

#include "Dialogs.h"
#include "MainWindow.h"

#include <QAction>
#include <QKeySequence>

namespace {

// Holds time for as long as it lives and lets it go on afterwards, whatever way the question
// ends.
class HoldWhileAsking {
public:
    explicit HoldWhileAsking(model::ProgramModel& model) : m_model(model) {
        m_model.beginQuestion();
    }
    ~HoldWhileAsking() { m_model.endQuestion(); }
    HoldWhileAsking(const HoldWhileAsking&) = delete;
    HoldWhileAsking& operator=(const HoldWhileAsking&) = delete;

private:
    model::ProgramModel& m_model;
};

} // namespace

QKeySequence DropFromHeightShortcut() {
    return QKeySequence(Qt::CTRL | Qt::Key_H);
}

QAction* CreateDropFromHeightAction(MainWindow& window) {
    auto* action = new QAction(QStringLiteral("Släpp bollen från höjd…"), &window);
    action->setObjectName(QStringLiteral("dropFromHeightAction"));
    action->setShortcut(DropFromHeightShortcut());
    action->setShortcutContext(Qt::WindowShortcut);
    action->setToolTip(QStringLiteral("Lägger bollen stilla på en höjd över marken som du anger"));
    QObject::connect(action, &QAction::triggered, &window,
                     [&window] { DropBallFromHeight(window); });
    window.addAction(action);
    return action;
}

void DropBallFromHeight(MainWindow& window) {
    model::ProgramModel& model = window.model();
    const HoldWhileAsking hold(model);
    QString answer;
    if (!Dialogs().InputQuery(window.windowTitle(),
                              QStringLiteral("Ange bollens höjd över marken i meter:"), answer)) {
        return; // cancelled: nothing happened, nothing to record
    }
    window.measureScene();
    const model::DropAnswer dropped = model.dropFromHeight(answer.toStdString());
    if (!dropped.message.empty()) {
        Dialogs().MessageBox(QString::fromStdString(dropped.message), window.windowTitle(),
                             TMsgButtons::Ok, TMsgIcon::None);
    }
}
