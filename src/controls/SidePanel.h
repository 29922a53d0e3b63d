// The side panel of the main window: the body list, the ball's readouts, its bounce factor and
// mass, and the pause button, laid out at their designed places. Its rows, their texts and
// their order are the presentation room's (PanelRows.h, PanelLayout.h), which the browser
// page's panel follows too. It only shows: the window connects its controls to the program's
// model.
#pragma once

#include "PanelLayout.h"
#include "StdControls.h"

#include <array>

namespace presentation {
enum class Reading : int; // PanelRows.h; the catalogue it names is kept out of moc's way
}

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
    static constexpr int DesignedWidth = presentation::PanelLayout::Width;
    static constexpr int DesignedHeight = presentation::PanelLayout::Height;

    // The frame behind everything, in the button face with a white edge.
    TShape* panelFrame = nullptr;

    // "Himlakropp": the list of the ten bodies.
    TCaptionGroup* bodyGroup = nullptr;
    TListBox* bodyList = nullptr;

    // "Bollens rörelseegenskaper": caption, reading and unit of each quantity, one row of
    // presentation::ReadoutRows each.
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

    // The readout that shows a reading.
    TReadoutLabel* readout(presentation::Reading reading) const;

    // Shows the pause button's text for a running or a paused simulation.
    void setRunning(bool running);

private:
    void describeForScreenReaders();

    // By reading (time, velocity, kinetic energy, height, acceleration).
    std::array<TReadoutLabel*, 5> m_readouts{};
};
