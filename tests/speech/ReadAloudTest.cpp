// "Läs upp": the sentences said aloud, and when reading aloud says what changed.
#include "ReadAloud.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using speech::Readings;

TEST(ReadAloud, SaysTheReadingsWithTheirUnitsInWords) {
    struct Case {
        const char* what;
        Readings readings;
        const char* separator;
        const char* sentence;
    };
    const Case cases[] = {
        {"a fall with a decimal comma",
         {"12,3", "-4,2", "93,8", "9,8", "3,2"},
         ",",
         "Tid 12,3 sekunder, hastighet minus 4,2 meter per sekund, rörelseenergi 93,8 joule, "
         "acceleration 9,8 meter per sekund i kvadrat, höjd 3,2 meter"},
        {"the start, before any reading",
         {"0", "0", "0", "0", "0"},
         ",",
         "Tid 0 sekunder, hastighet 0 meter per sekund, rörelseenergi 0 joule, acceleration 0 "
         "meter per sekund i kvadrat, höjd 0 meter"},
        // The panel's "#.0" leaves out the zero before the separator; said, it is there.
        {"values under one, with and without a sign",
         {",5", "-,5", ",0", "1,6", "-,0"},
         ",",
         "Tid 0,5 sekunder, hastighet minus 0,5 meter per sekund, rörelseenergi 0,0 joule, "
         "acceleration 1,6 meter per sekund i kvadrat, höjd minus 0,0 meter"},
        // The words are Swedish, so a point on the panel is said as a decimal comma.
        {"a decimal point",
         {"52.5", "-.7", "1234567.8", "23.1", "100000.0"},
         ".",
         "Tid 52,5 sekunder, hastighet minus 0,7 meter per sekund, rörelseenergi 1234567,8 "
         "joule, acceleration 23,1 meter per sekund i kvadrat, höjd 100000,0 meter"},
        {"a separator of two bytes",
         {"1٫5", "٫2", "3", "9٫8", "-4٫0"},
         "٫",
         "Tid 1,5 sekunder, hastighet 0,2 meter per sekund, rörelseenergi 3 joule, acceleration "
         "9,8 meter per sekund i kvadrat, höjd minus 4,0 meter"},
        {"values beyond numbers",
         {"1000000000000000000000,0", "-inf", "inf", "9,8", "nan"},
         ",",
         "Tid 1000000000000000000000,0 sekunder, hastighet minus oändligt meter per sekund, "
         "rörelseenergi oändligt joule, acceleration 9,8 meter per sekund i kvadrat, höjd "
         "odefinierat meter"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(speech::ReadingsSentence(c.readings, c.separator), c.sentence);
    }
}

TEST(ReadAloud, NamesTheBodiesAsTheyAreSaid) {
    EXPECT_EQ(speech::BodySentence(0), "Himlakropp Merkurius");
    EXPECT_EQ(speech::BodySentence(3), "Himlakropp Tellus Månen");
    EXPECT_EQ(speech::BodySentence(5), "Himlakropp Jupiter, hypotetiskt");
    EXPECT_EQ(speech::BodySentence(10), "");
    EXPECT_EQ(speech::BodySentence(-1), "");
}

// A started program on the window's designed scene, with the panel's decimal comma.
struct Started {
    TSimState state;
    model::ProgramModel program{state};
    speech::ReadAloud readAloud;

    Started() {
        program.setDecimalSeparator(",");
        program.applyStartSettings();
        program.start();
    }
    void ticks(int n) {
        for (int i = 0; i < n; ++i) {
            program.tick();
        }
    }
};

TEST(ReadAloud, ReadsTheModelsPanelAsItStands) {
    Started s;
    s.ticks(150);
    // tyngdlek-sim --ticks 150: 1.5  14.7  1076.0  16.2 (falling, so the velocity is positive)
    EXPECT_EQ(s.readAloud.readNow(s.program),
              "Tid 1,5 sekunder, hastighet 14,7 meter per sekund, rörelseenergi 1076,0 joule, "
              "acceleration 9,8 meter per sekund i kvadrat, höjd 16,2 meter");
    EXPECT_TRUE(s.readAloud.on());
}

TEST(ReadAloud, SaysAChangeOnceAndOnlyWhileOn) {
    Started s;
    s.ticks(3);
    // Off: nothing is said, whatever changes.
    s.program.togglePause();
    EXPECT_EQ(s.readAloud.changes(s.program), "");

    s.readAloud.readNow(s.program);
    EXPECT_EQ(s.readAloud.changes(s.program), "");
    s.program.togglePause();
    EXPECT_EQ(s.readAloud.changes(s.program), "Tiden går");
    s.ticks(5);
    EXPECT_EQ(s.readAloud.changes(s.program), ""); // the ticks are not said
    s.program.chooseBody(4);
    EXPECT_EQ(s.readAloud.changes(s.program), "Himlakropp Mars");
    EXPECT_EQ(s.readAloud.changes(s.program), ""); // once
    s.program.chooseBody(4);
    EXPECT_EQ(s.readAloud.changes(s.program), ""); // the same body again is no change
    s.program.togglePause();
    EXPECT_EQ(s.readAloud.changes(s.program), "Pausad");

    s.readAloud.stop();
    s.program.togglePause();
    s.program.chooseBody(1);
    EXPECT_EQ(s.readAloud.changes(s.program), "");
    // On again, it starts from what the program is then.
    s.readAloud.readNow(s.program);
    EXPECT_EQ(s.readAloud.changes(s.program), "");
    s.program.chooseBody(2);
    s.program.togglePause();
    EXPECT_EQ(s.readAloud.changes(s.program), "Himlakropp Tellus, Pausad");
}

TEST(ReadAloud, ADragOrAQuestionHoldingTimeIsNoPause) {
    Started s;
    s.readAloud.readNow(s.program);
    s.ticks(2);
    s.program.grabBall(10, 10);
    EXPECT_FALSE(s.program.running());
    EXPECT_EQ(s.readAloud.changes(s.program), "");
    s.program.dragBall(10, 40);
    s.program.releaseBall();
    EXPECT_EQ(s.readAloud.changes(s.program), "");

    s.program.beginQuestion();
    EXPECT_EQ(s.readAloud.changes(s.program), "");
    s.program.endQuestion();
    EXPECT_EQ(s.readAloud.changes(s.program), "");

    // A pause made during the drag (the ball was let go of a paused program) is said after it.
    s.program.togglePause();
    s.program.grabBall(10, 10);
    s.program.releaseBall();
    EXPECT_EQ(s.readAloud.changes(s.program), "Pausad");
}

TEST(ReadAloud, AFallOutOfTheSceneIsSaidAsAPause) {
    Started s;
    s.program.setBallLeft(695); // beside the ground: it falls past the floor and out
    s.readAloud.readNow(s.program);
    int ticks = 0;
    while (s.program.running() && ticks < 100000) {
        s.program.tick();
        ++ticks;
    }
    ASSERT_FALSE(s.program.running());
    EXPECT_EQ(s.readAloud.changes(s.program), "Pausad");
}

} // namespace
