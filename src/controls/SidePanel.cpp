#include "SidePanel.h"

#include "Accessibility.h"
#include "CaptionGroup.h"
#include "Colors.h"
#include "ColourOf.h"
#include "Fonts.h"
#include "IntegerEdit.h"
#include "PanelCaption.h"
#include "PanelRows.h"
#include "ReadoutLabel.h"
#include "TextOf.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <tuple>

namespace {

namespace Panel = presentation::PanelLayout;
using presentation::FieldRows;
using presentation::ReadoutRows;
using texts::Text;

void setBox(QWidget* widget, const presentation::Box& box) {
    widget->setGeometry(box.left, box.top, box.width, box.height);
}

QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A part of a row, named after the row: "time" and "Caption" give "timeCaption".
QString partName(std::string_view key, const char* part) {
    return fromUtf8(key) + QLatin1String(part);
}

QLabel* makeLabel(QWidget* parent, const QString& name, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setFont(LayoutFont(13));
    return label;
}

// Caption labels end at x = 105; each fits its text.
QLabel* captionLabel(QWidget* parent, const QString& name, const QString& text, int top) {
    QLabel* label = makeLabel(parent, name, text);
    label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    const int width = QFontMetrics(label->font()).horizontalAdvance(text);
    label->setGeometry(Panel::CaptionRight - width, top, width, Panel::LabelHeight);
    return label;
}

// Unit labels start at the given left and fit their text.
QLabel* unitLabel(QWidget* parent, const QString& name, const QString& text, int left, int top) {
    QLabel* label = makeLabel(parent, name, text);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setGeometry(left, top, QFontMetrics(label->font()).horizontalAdvance(text),
                       Panel::LabelHeight);
    return label;
}

// Readouts are painted in their group's colour. The style shades a group's inside a little
// darker than the palette's window colour, so a readout filling itself with that colour stood
// out as a lighter box; each one paints the group's own face beneath its text.
TReadoutLabel* readoutLabel(QWidget* parent, const QString& name, int top) {
    auto* label = new TReadoutLabel(QStringLiteral("0"), parent);
    label->setObjectName(name);
    label->setFont(LayoutFont(13));
    label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    label->setGeometry(Panel::ReadoutLeft, top, Panel::ReadoutWidth, Panel::ReadoutHeight);
    return label;
}

TIntegerEdit* integerField(QWidget* parent, const presentation::FieldRow& row, int top) {
    auto* field = new TIntegerEdit(parent);
    field->setObjectName(partName(row.key, "Field"));
    field->setGeometry(Panel::FieldLeft, top, Panel::FieldWidth, Panel::FieldHeight);
    field->setMinimum(row.min);
    field->setMaximum(row.max);
    field->setMaxLength(row.maxLength);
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
    setBox(motionGroup, Panel::MotionGroup);
    motionGroup->setCaptionText(qText(Text::MotionGroupCaption));
    for (std::size_t i = 0; i < ReadoutRows.size(); ++i) {
        const presentation::ReadoutRow& row = ReadoutRows[i];
        const int top = Panel::ReadoutRowTops[i];
        QLabel* caption =
            captionLabel(motionGroup, partName(row.key, "Caption"), qText(row.caption), top);
        TReadoutLabel* shown = readoutLabel(motionGroup, partName(row.key, "Readout"), top);
        QLabel* unit = unitLabel(motionGroup, partName(row.key, "Unit"), qText(row.unit),
                                 Panel::ReadoutUnitLeft, top);
        m_readouts[static_cast<std::size_t>(row.reading)] = shown;
        // The window and its tests also reach each row's parts by name.
        using presentation::Reading;
        switch (row.reading) {
        case Reading::Time:
            std::tie(timeCaption, timeReadout, timeUnit) = std::tuple(caption, shown, unit);
            break;
        case Reading::Velocity:
            std::tie(velocityCaption, velocityReadout, velocityUnit) =
                std::tuple(caption, shown, unit);
            break;
        case Reading::KineticEnergy:
            std::tie(energyCaption, energyReadout, energyUnit) = std::tuple(caption, shown, unit);
            break;
        case Reading::Acceleration:
            std::tie(accelerationCaption, accelerationReadout, accelerationUnit) =
                std::tuple(caption, shown, unit);
            break;
        case Reading::Height:
            std::tie(heightCaption, heightReadout, heightUnit) = std::tuple(caption, shown, unit);
            break;
        }
    }

    pauseButton = new QPushButton(qText(Text::PauseCommand), this);
    pauseButton->setObjectName(QStringLiteral("pauseButton"));
    setBox(pauseButton, Panel::PauseButton);

    bodyGroup = new TCaptionGroup(this);
    bodyGroup->setObjectName(QStringLiteral("bodyGroup"));
    setBox(bodyGroup, Panel::BodyGroup);
    bodyGroup->setCaptionText(qText(Text::BodyGroupCaption));
    bodyList = new TListBox(bodyGroup);
    bodyList->setObjectName(QStringLiteral("bodyList"));
    setBox(bodyList, Panel::BodyList);
    bodyList->setItemHeight(Panel::BodyRowHeight);
    for (const TBody& body : Bodies) {
        bodyList->addItem(fromUtf8(body.Name));
    }
    bodyList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    {
        // The selected body in white on a blue dark enough for it (Colours.h), where the
        // style's own #308CC6 gives 3.7:1, short of the 4.5:1 a text needs.
        QPalette selection = bodyList->palette();
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            selection.setColor(group, QPalette::Highlight, qColour(presentation::ChosenGround));
            selection.setColor(group, QPalette::HighlightedText, qColour(presentation::ChosenText));
        }
        bodyList->setPalette(selection);
    }

    ballGroup = new TCaptionGroup(this);
    ballGroup->setObjectName(QStringLiteral("ballGroup"));
    setBox(ballGroup, Panel::BallGroup);
    ballGroup->setCaptionText(qText(Text::BallGroupCaption));
    for (std::size_t i = 0; i < FieldRows.size(); ++i) {
        const presentation::FieldRow& row = FieldRows[i];
        const int top = Panel::FieldRowTops[i];
        const int labelTop = top + Panel::FieldCaptionDrop;
        QLabel* caption =
            captionLabel(ballGroup, partName(row.key, "Caption"), qText(row.caption), labelTop);
        TIntegerEdit* field = integerField(ballGroup, row, top);
        QLabel* unit = unitLabel(ballGroup, partName(row.key, "Unit"), qText(row.unit),
                                 Panel::FieldUnitLeft, labelTop);
        if (row.field == presentation::Field::Bounce) {
            std::tie(bounceCaption, bounceField, bounceUnit) = std::tuple(caption, field, unit);
        } else {
            std::tie(massCaption, massField, massUnit) = std::tuple(caption, field, unit);
        }
    }

    // Keyboard order: the pause button, the body list, the bounce factor, the mass.
    setTabOrder(pauseButton, bodyList);
    setTabOrder(bodyList, bounceField);
    setTabOrder(bounceField, massField);

    describeForScreenReaders();
}

TReadoutLabel* TSidePanel::readout(presentation::Reading reading) const {
    static_assert(std::tuple_size_v<decltype(m_readouts)> == presentation::ReadingCount);
    return m_readouts[static_cast<std::size_t>(reading)];
}

void TSidePanel::setRunning(bool running) {
    const QString text = qText(running ? Text::PauseCommand : Text::ResumeCommand);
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
    Accessibility::MakeLive(this, QAccessible::Client, qText(Text::PanelName), {});
    MakeLive(panelFrame, QAccessible::Graphic, qText(Text::PanelBackgroundName), {});

    nameGroup(bodyGroup);
    bodyList->setAccessibleName(qText(Text::BodyGroupCaption));
    bodyList->setAccessibleDescription(qText(Text::BodyListDescription));

    nameGroup(motionGroup);
    for (const presentation::ReadoutRow& row : ReadoutRows) {
        MakeReadout(readout(row.reading), qText(row.name), qText(row.unit));
    }

    nameGroup(ballGroup);
    for (const presentation::FieldRow& row : FieldRows) {
        const bool bounce = row.field == presentation::Field::Bounce;
        QLabel* caption = bounce ? bounceCaption : massCaption;
        TIntegerEdit* field = bounce ? bounceField : massField;
        // A reader names a field after the label that labels it, so the captions carry the
        // fields' full names, unit included; "Studsfaktor =" alone would lose the "%".
        caption->setBuddy(field);
        caption->setAccessibleName(qText(row.name));
        field->setAccessibleName(qText(row.name));
        field->setAccessibleDescription(qText(row.description));
        // A key a field refuses, and a field emptied, say what the field takes.
        field->setBoundMessage(QString::fromStdString(presentation::BoundMessage(row)));
    }
    // The captions and units beside the fields are texts to a reader, so that one gathering
    // the selected text around a field stops at them and does not take in the other field.
    for (QLabel* label : {bounceCaption, bounceUnit, massCaption, massUnit}) {
        Accessibility::MakeLabelText(label);
    }

    // Named by its text, "Paus" or "Fortsätt", which says what pressing it does.
    pauseButton->setAccessibleDescription(qText(Text::PauseButtonDescription));
}
