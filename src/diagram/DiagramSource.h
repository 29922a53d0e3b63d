// What the diagram window reads: the recorded run as curves over the simulated time, cut into
// segments at each change of body, and the bounce log of the current series. The window knows
// nothing of how the run is kept.
#pragma once

#include <QList>
#include <QPointF>
#include <QString>

#include <cstdint>
#include <vector>

enum class TQuantity {
    Height,    // h, m above the ground
    Velocity,  // v, m/s, positive downward as on the panel
    Kinetic,   // the panel's E, J
    Potential, // m·a·h, J
    Total,     // kinetic + potential, J
};

// One row of the bounce log.
struct TBounceRow {
    int n = 0;             // the bounce's number in its series, from 1
    long double t = 0;     // s, time of the bounce
    long double h = 0;     // m, highest point reached after it (measured)
    long double ideal = 0; // m, h_0·k^n
    long double ratio = 0; // %, h / ideal · 100 (NaN when the ideal is 0)
};

class TDiagramSource {
public:
    virtual ~TDiagramSource() = default;

    // Changes whenever the recording does (a tick, an event, emptying): the window redraws
    // only then.
    virtual std::uint64_t revision() const = 0;
    // Whether anything is recorded, and the times of the first and last recorded tick.
    virtual bool empty() const = 0;
    virtual double firstTime() const = 0;
    virtual double lastTime() const = 0;

    // The segments, oldest first; the last one is the current body's.
    virtual int segmentCount() const = 0;
    virtual QString segmentBody(int segment) const = 0;
    // The points of one quantity of a segment within [t0, t1] in time order; with more ticks
    // than `columns` allows, the lowest and highest value of each of `columns` equal slices of
    // the time range.
    virtual QList<QPointF> points(int segment, TQuantity quantity, double t0, double t1,
                                  int columns) const = 0;
    // The bounces of a segment within [t0, t1], as (time, height) pairs.
    virtual QList<QPointF> bounces(int segment, double t0, double t1) const = 0;

    // The bounce log of the current series, and the same as tab-separated text with the
    // user's decimal separator.
    virtual std::vector<TBounceRow> bounceLog() const = 0;
    virtual QString bounceLogText() const = 0;
};
