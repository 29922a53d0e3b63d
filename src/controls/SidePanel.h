// The side panel of the main window: the body list, the ball's readouts, its bounce factor and
// mass, and the pause button, laid out at their designed places. It only shows: the window
// connects its controls to the program's model.
#pragma once

#include "Layout.h"
#include "StdControls.h"

class QLabel;
class QPushButton;
class TCaptionGroup;
class TIntegerEdit;
class TReadoutLabel;

class TSidePanel : public TPanel {
    Q_OBJECT

public:
    explicit TSidePanel(QWidget* parent = nullptr);

    // The designed size of the panel, px.
    static constexpr int DesignedWidth = Layout::Panel::Width;
    static constexpr int DesignedHeight = Layout::Panel::Height;

    // The frame behind everything, in the button face with a white edge.
    TShape* panelFrame = nullptr;

    // "Himlakropp": the list of the ten bodies.
    TCaptionGroup* bodyGroup = nullptr;
    TListBox* bodyList = nullptr;

    // "Bollens rörelseegenskaper": caption, reading and unit of each quantity.
    TCaptionGroup* motionGroup = nullptr;
    QLabel* timeCaption = nullptr;
    TReadoutLabel* timeReadout = nullptr;
    QLabel* timeUnit = nullptr;
    QLabel* velocityCaption = nullptr;
    TReadoutLabel* velocityReadout = nullptr;
    QLabel* velocityUnit = nullptr;
    QLabel* energyCaption = nullptr;
    TReadoutLabel* energyReadout = nullptr;
    QLabel* energyUnit = nullptr;
    QLabel* accelerationCaption = nullptr;
    TReadoutLabel* accelerationReadout = nullptr;
    QLabel* accelerationUnit = nullptr;
    QLabel* heightCaption = nullptr;
    TReadoutLabel* heightReadout = nullptr;
    QLabel* heightUnit = nullptr;

    // "Bollens givna egenskaper": bounce factor in per cent and mass in kilograms.
    TCaptionGroup* ballGroup = nullptr;
    QLabel* bounceCaption = nullptr;
    TIntegerEdit* bounceField = nullptr;
    QLabel* bounceUnit = nullptr;
    QLabel* massCaption = nullptr;
    TIntegerEdit* massField = nullptr;
    QLabel* massUnit = nullptr;

    // "Paus" while the ball moves, "Fortsätt" while it stands still.
    QPushButton* pauseButton = nullptr;

    // Shows the pause button's text for a running or a paused simulation.
    void setRunning(bool running);

private:
    void describeForScreenReaders();
};
