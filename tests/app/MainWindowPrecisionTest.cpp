// The window's ticks guard the x87 precision: a library that sets a 53-bit significand while
// the program runs (some Windows DLLs do) changes no readout and no bit of the state.
#include "MainWindowTestSupport.h"
#include "X87Precision.h"

#include <QStringList>

#include <cstring>

namespace {

struct Outcome {
    TSimState state;
    QStringList readouts;
};

bool sameBits(Extended a, Extended b) {
    return std::memcmp(&a, &b, 10) == 0;
}

class FormPrecisionTest : public MainWindowTest {
protected:
    void TearDown() override {
        WriteX87ControlWord(saved_);
        MainWindowTest::TearDown();
    }

    // A fresh window, then ticks through its timer handler; with `spoil`, the precision is
    // set to 53 bits before every tick, as a library running between the ticks could.
    Outcome fall(bool spoil) {
        MainWindow& f = start(TMsgResult::No, /*show=*/false);
        holdTimer(f);
        for (int tick = 0; tick < 500; ++tick) {
            if (spoil) {
                SetX87Precision(X87Precision::Double);
            }
            f.onTick();
        }
        return {state(),
                {f.panel->timeReadout->text(), f.panel->velocityReadout->text(),
                 f.panel->energyReadout->text(), f.panel->heightReadout->text()}};
    }

private:
    std::uint16_t saved_ = ReadX87ControlWord();
};

TEST_F(FormPrecisionTest, ATickRestoresThe64BitSignificandBeforeItSteps) {
    const Outcome reference = fall(false);
    const Outcome spoiled = fall(true);
    EXPECT_TRUE(sameBits(spoiled.state.t, reference.state.t));
    EXPECT_TRUE(sameBits(spoiled.state.v, reference.state.v));
    EXPECT_TRUE(sameBits(spoiled.state.y, reference.state.y));
    EXPECT_EQ(spoiled.readouts, reference.readouts);
    EXPECT_EQ(GetX87Precision(), X87Precision::Extended);
}

} // namespace
