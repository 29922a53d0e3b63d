#include "DropFromHeight.h"

#include "Dialogs.h"
#include "Form1.h"
#include "StdControls.h"

#include <QAction>
#include <QKeySequence>

#include <cmath>

namespace {

// Pauses a running simulation for as long as it lives and lets it go on afterwards, whatever
// way the dialog ends, as a drag does between press and release.
class PauseWhileAsking {
public:
    explicit PauseWhileAsking(TForm1& form) : m_form(form), m_wasRunning(form.Timer->isActive()) {
        if (m_wasRunning) {
            m_form.TogglePause();
        }
    }
    ~PauseWhileAsking() {
        if (m_wasRunning && !m_form.Timer->isActive()) {
            m_form.TogglePause();
        }
    }
    PauseWhileAsking(const PauseWhileAsking&) = delete;
    PauseWhileAsking& operator=(const PauseWhileAsking&) = delete;

private:
    TForm1& m_form;
    bool m_wasRunning;
};

bool allDigits(QStringView text) {
    for (const QChar ch : text) {
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9')) {
            return false;
        }
    }
    return true;
}

// The highest height the message offers, written with one decimal and rounded down, so that
// typing the number shown is always accepted.
QString tenthsDown(Extended metres, const QString& separator) {
    const auto tenths = static_cast<long long>(std::floor(metres * 10.0L));
    if (tenths <= 0) {
        return QStringLiteral("0");
    }
    return QString::number(tenths / 10) + separator + QString::number(tenths % 10);
}

} // namespace

QKeySequence DropFromHeightShortcut() {
    return QKeySequence(Qt::CTRL | Qt::Key_H);
}

QAction* CreateDropFromHeightAction(TForm1& form) {
    auto* action = new QAction(QStringLiteral("Släpp bollen från höjd…"), &form);
    action->setObjectName(QStringLiteral("actDropFromHeight"));
    action->setShortcut(DropFromHeightShortcut());
    action->setShortcutContext(Qt::WindowShortcut);
    action->setToolTip(QStringLiteral("Lägger bollen stilla på en höjd över marken som du anger"));
    QObject::connect(action, &QAction::triggered, &form, [&form] { DropBallFromHeight(form); });
    form.addAction(action);
    return action;
}

std::optional<Extended> ParseHeight(const QString& text, const QString& decimalSeparator) {
    QString s = text.trimmed();
    const bool negative = s.startsWith(QLatin1Char('-'));
    if (negative) {
        s.remove(0, 1);
    }
    QString whole = s;
    QString fraction;
    if (!decimalSeparator.isEmpty()) {
        const qsizetype at = s.indexOf(decimalSeparator);
        if (at >= 0) {
            whole = s.left(at);
            fraction = s.mid(at + decimalSeparator.size());
        }
    }
    if ((whole.isEmpty() && fraction.isEmpty()) || !allDigits(whole) || !allDigits(fraction)) {
        return std::nullopt;
    }
    // Digits only from here, so the C locale's reading is exact enough: the height only picks
    // a pixel row.
    bool ok = false;
    const double value =
        (QStringLiteral("0") + whole + QStringLiteral(".") + fraction + QStringLiteral("0"))
            .toDouble(&ok);
    if (!ok || !std::isfinite(value)) {
        return std::nullopt;
    }
    return negative ? -static_cast<Extended>(value) : static_cast<Extended>(value);
}

void DropBallFromHeight(TForm1& form) {
    const PauseWhileAsking pause(form);
    const QString answer = Dialogs().InputBox(
        form.windowTitle(), QStringLiteral("Ange bollens höjd över marken i meter:"), QString());
    if (answer.trimmed().isEmpty()) {
        return; // Cancel, or nothing typed
    }

    // The ball's top when it rests on the ground line; a height lifts it from there.
    const std::int64_t groundTop = std::int64_t{form.height()} - form.Ball->height() - GroundMargin;
    const Extended highest = form.PTM(static_cast<Extended>(groundTop));
    const std::optional<Extended> height = ParseHeight(answer, form.decimalSeparator());
    std::int64_t top = -1;
    if (height && *height >= 0) {
        top = Round(static_cast<Extended>(groundTop) - form.MTP(*height));
    }
    if (top < 0 || top > groundTop) {
        Dialogs().MessageBox(QStringLiteral("Orimligt värde. Höjden måste vara mellan 0 och %1 m.")
                                 .arg(tenthsDown(highest, form.decimalSeparator())),
                             form.windowTitle(), TMsgButtons::Ok, TMsgIcon::None);
        return;
    }
    form.PlaceBall(form.Ball->x(), top);
}
