/*
 * Gives the window and the pieces of its scene their spoken names and descriptions, with the words
 * fetched through qText. The ball's description is the one that depends on the simulation.
 */
#include "SceneAccessibility.h"

#include "Accessibility.h"
#include "MainWindow.h"
#include "StdControls.h"
#include "TextOf.h"

#include <QLabel>
#include <QPointer>

void DescribeSceneForScreenReaders(MainWindow& window) {
    using Accessibility::MakeLive;

    // A plain widget as a window would be announced as a filler; a reader should hear a window.
    MakeLive(&window, QAccessible::Window, window.windowTitle(),
             [] { return qText(texts::Text::SceneDescription); });

    MakeLive(window.background, QAccessible::Graphic, qText(texts::Text::SceneName),
             [] { return qText(texts::Text::SceneHint); });
    MakeLive(window.ground, QAccessible::Graphic, qText(texts::Text::GroundName), {});
    MakeLive(window.groundEdge, QAccessible::Graphic, qText(texts::Text::GroundEdgeName), {});
    // Guards the function kept after this call: once the window is gone it returns an empty text.
    QPointer<MainWindow> owner(&window);
    MakeLive(window.ball, QAccessible::Graphic, qText(texts::Text::BallName), [owner] {
        if (!owner) {
            return QString();
        }
        const model::ProgramModel& model = owner->model();
        const Extended height =
            HeightAboveGround(model.state(), owner->height(), owner->ball->height());
        // The text needs a %1 marker, or arg() has nowhere to put the height.
        return qText(texts::Text::BallDescription)
            .arg(Accessibility::SpokenNumber(owner->readoutText(height)));
    });
    // No name is set, so Qt announces the label by its own text.
    window.creditLine->setAccessibleDescription(qText(texts::Text::CreditLineDescription));
}
