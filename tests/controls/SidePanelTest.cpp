// The side panel as a pupil reads it, top to bottom, against what the panel should say: each
// readout row's caption, readout and unit side by side with the reading its caption names, the
// fields with their captions, units, names, bounds and messages, and the pause button's text.
#include "SidePanel.h"
#include "CaptionGroup.h"
#include "IntegerEdit.h"
#include "PanelRows.h"
#include "ReadoutLabel.h"

#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <vector>

namespace {

using presentation::Reading;

// Gathers the labels anywhere below the group whose object names end in the suffix, then orders
// them from top to bottom. findChildren returns them in the order of the object tree, which says
// nothing of where they stand, so callers that pair them with a table by index depend on the sort.
// y() is relative to a label's own parent, so the order means something only among labels with the
// same parent.
std::vector<QLabel*> byTop(QWidget* group, const QString& suffix) {
    std::vector<QLabel*> labels;
    for (QLabel* label : group->findChildren<QLabel*>()) {
        if (label->objectName().endsWith(suffix)) {
            labels.push_back(label);
        }
    }
    std::sort(labels.begin(), labels.end(),
              [](const QLabel* a, const QLabel* b) { return a->y() < b->y(); });
    return labels;
}

TEST(SidePanel, ShowsEachReadingInTheRowItsCaptionNames) {
    struct Row {
        const char* caption;
        Reading reading;
        const char* unit;
        const char* name; // what a screen reader calls the readout
    };
    // The order matters: entry i is held against the i-th caption and the i-th unit from the top,
    // so a row added to or moved in the panel needs the same change here.
    const Row rows[] = {
        {"Tid =", Reading::Time, "s", "Tid"},
        {"Hastighet =", Reading::Velocity, "m/s", "Hastighet"},
        {"Rörelseenergi =", Reading::KineticEnergy, "J", "Rörelseenergi"},
        {"Acceleration =", Reading::Acceleration, "m/s²", "Acceleration"},
        {"Höjd =", Reading::Height, "m", "Höjd"},
    };
    TSidePanel panel;
    const std::vector<QLabel*> captions = byTop(panel.motionGroup, QStringLiteral("Caption"));
    const std::vector<QLabel*> units = byTop(panel.motionGroup, QStringLiteral("Unit"));
    // The counts must stop the test on a mismatch, since the loop indexes both vectors up to the
    // table's size.
    ASSERT_EQ(captions.size(), std::size(rows));
    ASSERT_EQ(units.size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        // The table holds plain char strings with letters such as ö and ², so they are decoded as
        // UTF-8 before comparing.
        EXPECT_EQ(captions[i]->text(), QString::fromUtf8(row.caption));
        EXPECT_EQ(units[i]->text(), QString::fromUtf8(row.unit)) << row.caption;
        // Fetched by its reading and not by position, so a readout placed in another reading's row
        // fails the comparison of y below.
        const TReadoutLabel* readout = panel.readout(row.reading);
        ASSERT_NE(readout, nullptr) << row.caption;
        EXPECT_EQ(readout->y(), captions[i]->y()) << row.caption << ": the readout in its row";
        EXPECT_EQ(units[i]->y(), captions[i]->y()) << row.caption;
        // right() is x + width - 1, the last pixel column inside. A caption at x 10, 50 wide, ends
        // at 59: a readout at 60 passes, one at 59 overlaps and fails.
        EXPECT_LT(captions[i]->geometry().right(), readout->x()) << row.caption;
        EXPECT_LT(readout->geometry().right(), units[i]->x()) << row.caption;
        EXPECT_EQ(readout->accessibleName(), QString::fromUtf8(row.name));
    }
    // The named members are the rows' own.
    EXPECT_EQ(panel.readout(Reading::Time), panel.timeReadout);
    EXPECT_EQ(panel.readout(Reading::Height), panel.heightReadout);
    EXPECT_EQ(panel.readout(Reading::Acceleration), panel.accelerationReadout);
}

TEST(SidePanel, FieldsCarryTheirCaptionsUnitsNamesAndBounds) {
    struct Field {
        // Pointers to members let the table be written before a panel exists; panel.*f.field then
        // picks the widget from the panel under test.
        TIntegerEdit* TSidePanel::*field;
        QLabel* TSidePanel::*caption;
        QLabel* TSidePanel::*unit;
        const char* captionText;
        const char* unitText;
        const char* name;
        const char* description;
        const char* bound;
        int max;
        // The digits of max: 3 for 100, 10 for 1000000000. Length alone does not keep the bound,
        // as 999 also has three digits.
        int maxLength;
    };
    const Field fields[] = {
        {&TSidePanel::bounceField, &TSidePanel::bounceCaption, &TSidePanel::bounceUnit,
         "Studsfaktor =", "%", "Studsfaktor i procent",
         "Den andel av rörelseenergin som bollen behåller vid varje studs, 0 till 100",
         "Studsfaktorn måste vara mellan 0 och 100 %.", 100, 3},
        {&TSidePanel::massField, &TSidePanel::massCaption, &TSidePanel::massUnit, "Massa =", "kg",
         "Massa i kilogram", "Bollens massa, ett heltal större än 0",
         "Massan måste vara ett heltal mellan 1 och 1000000000 kg.", 1000000000, 10},
    };
    TSidePanel panel;
    // Starts below zero so that a first field at y 0 passes; after that each field must stand
    // strictly lower than the one before it in the table.
    int above = -1;
    for (const Field& f : fields) {
        TIntegerEdit* field = panel.*f.field;
        QLabel* caption = panel.*f.caption;
        QLabel* unit = panel.*f.unit;
        EXPECT_EQ(caption->text(), QString::fromUtf8(f.captionText));
        EXPECT_EQ(unit->text(), QString::fromUtf8(f.unitText));
        EXPECT_EQ(caption->buddy(), field) << f.captionText;
        EXPECT_EQ(caption->accessibleName(), QString::fromUtf8(f.name));
        EXPECT_EQ(field->accessibleName(), QString::fromUtf8(f.name));
        EXPECT_EQ(field->accessibleDescription(), QString::fromUtf8(f.description));
        EXPECT_EQ(field->boundMessage(), QString::fromUtf8(f.bound));
        EXPECT_EQ(field->minimum(), 0) << f.captionText;
        EXPECT_EQ(field->maximum(), f.max) << f.captionText;
        EXPECT_EQ(field->maxLength(), f.maxLength) << f.captionText;
        EXPECT_GT(field->y(), above) << f.captionText << ": the bounce factor above the mass";
        above = field->y();
    }
}

TEST(SidePanel, ThePauseButtonSaysWhatPressingItDoes) {
    TSidePanel panel;
    EXPECT_EQ(panel.pauseButton->text(), QStringLiteral("Paus"));
    // The text names the action to come, not the present state: a stopped panel offers to
    // continue, and running again brings back the text it had when built.
    panel.setRunning(false);
    EXPECT_EQ(panel.pauseButton->text(), QStringLiteral("Fortsätt"));
    panel.setRunning(true);
    EXPECT_EQ(panel.pauseButton->text(), QStringLiteral("Paus"));
    EXPECT_EQ(panel.motionGroup->CaptionText(), QStringLiteral("Bollens rörelseegenskaper"));
    EXPECT_EQ(panel.bodyGroup->CaptionText(), QStringLiteral("Himlakropp"));
    EXPECT_EQ(panel.ballGroup->CaptionText(), QStringLiteral("Bollens givna egenskaper"));
}

} // namespace
