/*
 * Gives the window's widgets their Swedish spoken names and descriptions in one pass over a built
 * form. Pictures and other plain widgets go through MakeLive with a role, a name and a function
 * for the description, the readouts go through MakeReadout, and the input controls use Qt's own
 * accessible name and description. Several names are copied from texts already on the form, so
 * title and captions must be set before the pass runs.
 */
#include "FormAccessibility.h"

#include "Accessibility.h"
#include "CaptionGroup.h"
#include "Form1.h"
#include "IntegerEdit.h"
#include "PanelCaption.h"
#include "StdControls.h"

#include <QPointer>

namespace {

// The caption is read once, here; one changed later reaches the group's accessible name only
// through another call.
void nameGroup(TCaptionGroup* group) {
    group->setAccessibleName(group->CaptionText());
    // The strip across the top shows the same words; a reader gets them once, as a heading.
    Accessibility::MakeLive(group->captionPanel(), QAccessible::StaticText, group->CaptionText(),
                            {});
}

} // namespace

void DescribeForScreenReaders(TForm1& form) {
    using Accessibility::MakeLive;
    using Accessibility::MakeReadout;

    // A plain widget as a window would be announced as a filler; a reader should hear a window.
    MakeLive(&form, QAccessible::Window, form.windowTitle(), [] {
        return QStringLiteral("En boll faller mot marken under tyngdkraften från en himlakropp");
    });

    // The scene.
    MakeLive(form.img_bk, QAccessible::Graphic, QStringLiteral("Scenen"),
             [] { return QStringLiteral("Dubbelklicka för att visa eller dölja panelen"); });
    // The empty last argument passes no description function, so the name is all there is to say.
    MakeLive(form.img_gr, QAccessible::Graphic, QStringLiteral("Marken"), {});
    MakeLive(form.Image1, QAccessible::Graphic, QStringLiteral("Markens kant"), {});
    // The function below outlives this call. The QPointer turns null when the form is destroyed,
    // and the function then answers with an empty text instead of using a dangling reference.
    QPointer<TForm1> owner(&form);
    MakeLive(form.Ball, QAccessible::Graphic, QStringLiteral("Bollen"), [owner] {
        if (!owner) {
            return QString();
        }
        // Worked out from the state and the current heights of form and ball at the moment of
        // asking, so a fall or a resize in between is taken into account.
        const Extended height = HeightAboveGround(SimState, owner->height(), owner->Ball->height());
        return QStringLiteral("Höjd över marken %1 m")
            .arg(Accessibility::SpokenNumber(owner->readoutText(height)));
    });

    // The panel.
    form.pnCtrls->setAccessibleName(QStringLiteral("Panelen"));
    MakeLive(form.tcbkShape, QAccessible::Graphic, QStringLiteral("Panelens bakgrund"), {});

    nameGroup(form.cgPlanetSelector);
    form.lbPlanetSelector->setAccessibleName(QStringLiteral("Himlakropp"));
    form.lbPlanetSelector->setAccessibleDescription(
        QStringLiteral("Himlakroppen vars tyngdacceleration bollen faller med"));

    nameGroup(form.cgProperties);
    MakeReadout(form.lbl_t, QStringLiteral("Tid"), form.Label9->text());
    MakeReadout(form.lbl_v, QStringLiteral("Hastighet"), form.Label4->text());
    MakeReadout(form.lbl_E, QStringLiteral("Rörelseenergi"), form.Label5->text());
    MakeReadout(form.lbl_a, QStringLiteral("Acceleration"), form.Label11->text());
    MakeReadout(form.lbl_h, QStringLiteral("Höjd"), form.Label6->text());

    nameGroup(form.cgBallProperties);
    // The buddy ties the visible caption to its field. The accessible name set next takes
    // precedence over the caption when the field is read, and it spells out the unit.
    form.Label8->setBuddy(form.eK);
    form.eK->setAccessibleName(QStringLiteral("Studsfaktor i procent"));
    form.eK->setAccessibleDescription(
        QStringLiteral("Den andel av rörelseenergin som bollen behåller vid varje studs, "
                       "0 till 100"));
    form.Label13->setBuddy(form.e_m);
    form.e_m->setAccessibleName(QStringLiteral("Massa i kilogram"));
    form.e_m->setAccessibleDescription(QStringLiteral("Bollens massa, ett heltal större än 0"));

    // Named by its text, "Paus" or "Fortsätt", which says what pressing it does.
    form.btnPause->setAccessibleDescription(QStringLiteral("Stoppar eller startar rörelsen"));

    form.lblCopy->setAccessibleDescription(QStringLiteral("Programmets namn och syfte"));
}
