#include "SidePanel.h"

#include "Accessibility.h"
#include "CaptionGroup.h"
#include "Colors.h"
#include "Fonts.h"
#include "IntegerEdit.h"
#include "Layout.h"
#include "PanelCaption.h"
#include "ProgramModel.h"
#include "ReadoutLabel.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>

namespace {

using Layout::Panel::ReadoutRowTops;
using Layout::Panel::ReadoutUnitLeft;

void setBox(QWidget* widget, const Layout::Box& box) {
    widget->setGeometry(box.left, box.top, box.width, box.height);
}

QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QLabel* makeLabel(QWidget* parent, const char* name, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setFont(LayoutFont(13));
    return label;
}

// Caption labels end at x = 105; each fits its text.
QLabel* captionLabel(QWidget* parent, const char* name, const QString& text, int top) {
    QLabel* label = makeLabel(parent, name, text);
    label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    const int width = QFontMetrics(label->font()).horizontalAdvance(text);
    label->setGeometry(Layout::Panel::CaptionRight - width, top, width, Layout::Panel::LabelHeight);
    return label;
}

// Unit labels start at the given left and fit their text.
QLabel* unitLabel(QWidget* parent, const char* name, const QString& text, int left, int top) {
    QLabel* label = makeLabel(parent, name, text);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setGeometry(left, top, QFontMetrics(label->font()).horizontalAdvance(text),
                       Layout::Panel::LabelHeight);
    return label;
}

// Readouts are painted in their group's colour. The style shades a group's inside a little
// darker than the palette's window colour, so a readout filling itself with that colour stood
// out as a lighter box; each one paints the group's own face beneath its text.
TReadoutLabel* readout(QWidget* parent, const char* name, int top) {
    auto* label = new TReadoutLabel(QStringLiteral("0"), parent);
    label->setObjectName(QLatin1String(name));
    label->setFont(LayoutFont(13));
    label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    label->setGeometry(Layout::Panel::ReadoutLeft, top, Layout::Panel::ReadoutWidth,
                       Layout::Panel::ReadoutHeight);
    return label;
}

TIntegerEdit* integerField(QWidget* parent, const char* name, int top, int max, int maxLength) {
    auto* field = new TIntegerEdit(parent);
    field->setObjectName(QLatin1String(name));
    field->setGeometry(Layout::Panel::FieldLeft, top, Layout::Panel::FieldWidth,
                       Layout::Panel::FieldHeight);
    field->setMin(0);
    field->setMax(max);
    field->setMaxLength(maxLength);
    field->setText(QStringLiteral("0"));
    return field;
}

void nameGroup(TCaptionGroup* group) {
    group->setAccessibleName(group->CaptionText());
    // The strip across the top shows the same words; a reader gets them once, as a heading.
    Accessibility::MakeLive(group->captionPanel(), QAccessible::StaticText, group->CaptionText(),
                            {});
}

} // namespace

TSidePanel::TSidePanel(QWidget* parent) : TPanel(parent) {
    setObjectName(QStringLiteral("panel"));
    resize(DesignedWidth, DesignedHeight);
    setFont(LayoutFont(13));
    setAutoFillBackground(true);
    {
        QPalette face = palette();
        face.setColor(QPalette::Window, Resolved(colors::ButtonFace));
        face.setColor(QPalette::WindowText, Resolved(colors::WindowText));
        setPalette(face);
    }

    panelFrame = new TShape(this);
    panelFrame->setObjectName(QStringLiteral("panelFrame"));
    panelFrame->setGeometry(0, 0, DesignedWidth, DesignedHeight);
    panelFrame->setBrushColor(Resolved(colors::ButtonFace));
    panelFrame->setPenColor(colors::White);
    panelFrame->setPenWidth(2);

    motionGroup = new TCaptionGroup(this);
    motionGroup->setObjectName(QStringLiteral("motionGroup"));
    setBox(motionGroup, Layout::Panel::MotionGroup);
    motionGroup->setCaptionText(QStringLiteral("Bollens rörelseegenskaper"));
    timeCaption =
        captionLabel(motionGroup, "timeCaption", QStringLiteral("Tid ="), ReadoutRowTops[0]);
    timeReadout = readout(motionGroup, "timeReadout", ReadoutRowTops[0]);
    timeUnit =
        unitLabel(motionGroup, "timeUnit", QStringLiteral("s"), ReadoutUnitLeft, ReadoutRowTops[0]);
    velocityCaption = captionLabel(motionGroup, "velocityCaption", QStringLiteral("Hastighet ="),
                                   ReadoutRowTops[1]);
    velocityReadout = readout(motionGroup, "velocityReadout", ReadoutRowTops[1]);
    velocityUnit = unitLabel(motionGroup, "velocityUnit", QStringLiteral("m/s"), ReadoutUnitLeft,
                             ReadoutRowTops[1]);
    energyCaption = captionLabel(motionGroup, "energyCaption", QStringLiteral("Rörelseenergi ="),
                                 ReadoutRowTops[2]);
    energyReadout = readout(motionGroup, "energyReadout", ReadoutRowTops[2]);
    energyUnit = unitLabel(motionGroup, "energyUnit", QStringLiteral("J"), ReadoutUnitLeft,
                           ReadoutRowTops[2]);
    accelerationCaption = captionLabel(motionGroup, "accelerationCaption",
                                       QStringLiteral("Acceleration ="), ReadoutRowTops[3]);
    accelerationReadout = readout(motionGroup, "accelerationReadout", ReadoutRowTops[3]);
    accelerationUnit = unitLabel(motionGroup, "accelerationUnit", QStringLiteral("m/s²"),
                                 ReadoutUnitLeft, ReadoutRowTops[3]);
    heightCaption =
        captionLabel(motionGroup, "heightCaption", QStringLiteral("Höjd ="), ReadoutRowTops[4]);
    heightReadout = readout(motionGroup, "heightReadout", ReadoutRowTops[4]);
    heightUnit = unitLabel(motionGroup, "heightUnit", QStringLiteral("m"), ReadoutUnitLeft,
                           ReadoutRowTops[4]);

    pauseButton = new QPushButton(QStringLiteral("Paus"), this);
    pauseButton->setObjectName(QStringLiteral("pauseButton"));
    setBox(pauseButton, Layout::Panel::PauseButton);

    bodyGroup = new TCaptionGroup(this);
    bodyGroup->setObjectName(QStringLiteral("bodyGroup"));
    setBox(bodyGroup, Layout::Panel::BodyGroup);
    bodyGroup->setCaptionText(QStringLiteral("Himlakropp"));
    bodyList = new TListBox(bodyGroup);
    bodyList->setObjectName(QStringLiteral("bodyList"));
    setBox(bodyList, Layout::Panel::BodyList);
    bodyList->setItemHeight(Layout::Panel::BodyRowHeight);
    for (const TBody& body : Bodies) {
        bodyList->addItem(fromUtf8(body.Name));
    }
    bodyList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    {
        // The selected body in white on a blue dark enough for it: 4.9:1, where the style's
        // own #308CC6 gives 3.7:1, short of the 4.5:1 a text needs.
        QPalette selection = bodyList->palette();
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            selection.setColor(group, QPalette::Highlight, QColor(0x29, 0x77, 0xA8));
            selection.setColor(group, QPalette::HighlightedText, Qt::white);
        }
        bodyList->setPalette(selection);
    }

    ballGroup = new TCaptionGroup(this);
    ballGroup->setObjectName(QStringLiteral("ballGroup"));
    setBox(ballGroup, Layout::Panel::BallGroup);
    ballGroup->setCaptionText(QStringLiteral("Bollens givna egenskaper"));
    bounceCaption = captionLabel(ballGroup, "bounceCaption", QStringLiteral("Studsfaktor ="),
                                 Layout::Panel::BounceFieldTop + Layout::Panel::FieldCaptionDrop);
    bounceField = integerField(ballGroup, "bounceField", Layout::Panel::BounceFieldTop,
                               model::MaxBouncePercent, 3);
    bounceUnit =
        unitLabel(ballGroup, "bounceUnit", QStringLiteral("%"), Layout::Panel::FieldUnitLeft,
                  Layout::Panel::BounceFieldTop + Layout::Panel::FieldCaptionDrop);
    massCaption = captionLabel(ballGroup, "massCaption", QStringLiteral("Massa ="),
                               Layout::Panel::MassFieldTop + Layout::Panel::FieldCaptionDrop);
    massField =
        integerField(ballGroup, "massField", Layout::Panel::MassFieldTop, model::MaxMassKg, 10);
    massUnit = unitLabel(ballGroup, "massUnit", QStringLiteral("kg"), Layout::Panel::FieldUnitLeft,
                         Layout::Panel::MassFieldTop + Layout::Panel::FieldCaptionDrop);

    // Keyboard order: the pause button, the body list, the bounce factor, the mass.
    setTabOrder(pauseButton, bodyList);
    setTabOrder(bodyList, bounceField);
    setTabOrder(bounceField, massField);

    describeForScreenReaders();
}

void TSidePanel::setRunning(bool running) {
    const QString text = running ? QStringLiteral("Paus") : QStringLiteral("Fortsätt");
    if (pauseButton->text() != text) {
        pauseButton->setText(text);
        // The button's new name says what happened; readers do not hear the change itself.
        Accessibility::Announce(window(), text);
    }
}

void TSidePanel::describeForScreenReaders() {
    using Accessibility::MakeLive;
    using Accessibility::MakeReadout;

    // A filler, as Qt makes a plain widget, but one whose hit test finds the control under a
    // point rather than the frame painted beneath all of them.
    Accessibility::MakeLive(this, QAccessible::Client, QStringLiteral("Panelen"), {});
    MakeLive(panelFrame, QAccessible::Graphic, QStringLiteral("Panelens bakgrund"), {});

    nameGroup(bodyGroup);
    bodyList->setAccessibleName(QStringLiteral("Himlakropp"));
    bodyList->setAccessibleDescription(
        QStringLiteral("Himlakroppen vars tyngdacceleration bollen faller med. Pilarna "
                       "flyttar markeringen, Retur eller blanksteg byter till den markerade"));

    nameGroup(motionGroup);
    MakeReadout(timeReadout, QStringLiteral("Tid"), timeUnit->text());
    MakeReadout(velocityReadout, QStringLiteral("Hastighet"), velocityUnit->text());
    MakeReadout(energyReadout, QStringLiteral("Rörelseenergi"), energyUnit->text());
    MakeReadout(accelerationReadout, QStringLiteral("Acceleration"), accelerationUnit->text());
    MakeReadout(heightReadout, QStringLiteral("Höjd"), heightUnit->text());

    nameGroup(ballGroup);
    // A reader names a field after the label that labels it, so the captions carry the fields'
    // full names, unit included; "Studsfaktor =" alone would lose the "%".
    bounceCaption->setBuddy(bounceField);
    bounceCaption->setAccessibleName(QStringLiteral("Studsfaktor i procent"));
    bounceField->setAccessibleName(QStringLiteral("Studsfaktor i procent"));
    bounceField->setAccessibleDescription(
        QStringLiteral("Den andel av rörelseenergin som bollen behåller vid varje studs, "
                       "0 till 100"));
    massCaption->setBuddy(massField);
    massCaption->setAccessibleName(QStringLiteral("Massa i kilogram"));
    massField->setAccessibleName(QStringLiteral("Massa i kilogram"));
    massField->setAccessibleDescription(QStringLiteral("Bollens massa, ett heltal större än 0"));
    // A key a field refuses, and a field emptied, say what the field takes.
    bounceField->setBoundMessage(
        QStringLiteral("Studsfaktorn måste vara mellan 0 och %1 %.").arg(model::MaxBouncePercent));
    massField->setBoundMessage(
        QStringLiteral("Massan måste vara ett heltal mellan 1 och %1 kg.").arg(model::MaxMassKg));
    // The captions and units beside the fields are texts to a reader, so that one gathering
    // the selected text around a field stops at them and does not take in the other field.
    for (QLabel* label : {bounceCaption, bounceUnit, massCaption, massUnit}) {
        Accessibility::MakeLabelText(label);
    }

    // Named by its text, "Paus" or "Fortsätt", which says what pressing it does.
    pauseButton->setAccessibleDescription(QStringLiteral("Stoppar eller startar rörelsen"));
}
