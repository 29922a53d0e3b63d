#include "SceneAccessibility.h"

#include "Accessibility.h"
#include "MainWindow.h"
#include "StdControls.h"

#include <QLabel>
#include <QPointer>

void DescribeSceneForScreenReaders(MainWindow& window) {
    using Accessibility::MakeLive;

    // A plain widget as a window would be announced as a filler; a reader should hear a window.
    MakeLive(&window, QAccessible::Window, window.windowTitle(), [] {
        return QStringLiteral("En boll faller mot marken under tyngdkraften från en himlakropp");
    });

    MakeLive(window.background, QAccessible::Graphic, QStringLiteral("Scenen"),
             [] { return QStringLiteral("Dubbelklicka för att visa eller dölja panelen"); });
    MakeLive(window.ground, QAccessible::Graphic, QStringLiteral("Marken"), {});
    MakeLive(window.groundEdge, QAccessible::Graphic, QStringLiteral("Markens kant"), {});
    QPointer<MainWindow> owner(&window);
    MakeLive(window.ball, QAccessible::Graphic, QStringLiteral("Bollen"), [owner] {
        if (!owner) {
            return QString();
        }
        const model::ProgramModel& model = owner->model();
        const Extended height =
            HeightAboveGround(model.state(), owner->height(), owner->ball->height());
        return QStringLiteral("Höjd över marken %1 m")
            .arg(Accessibility::SpokenNumber(owner->readoutText(height)));
    });
    window.creditLine->setAccessibleDescription(QStringLiteral("Programmets namn och syfte"));
}
