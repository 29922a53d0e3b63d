// A set-up read from a link and applied to the program's model: what is set, what is said.
#include "Setup.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using model::ProgramModel;

// The window's designed scene, Swedish decimal comma, after the start settings; the ball
// lies on the ground with its top at 545 px, 20 px/m: 10 m up is a top of 345.
struct Program {
    // Declared before the model, which is built on it: members are initialised in this order, and
    // the tests read here what the model has written.
    TSimState state;
    ProgramModel model{state};
    Program() {
        // The comma shows in the messages ("27,2 m"); a link is written with a point whatever is
        // set here ("12.25").
        model.setDecimalSeparator(",");
        model.applyStartSettings();
    }
};

// The defaults are what an empty link leaves behind. A case names only what its link changes, so a
// setting that moves without being asked fails the case too.
struct Expected {
    int body = 2;
    int bounce = 81;
    std::int32_t mass = 10;
    std::int32_t scale = 20;
    // 72 is (545 - 72) / 20 = 23.65 m above the ground.
    std::int32_t top = 72; // the start's
    bool paused = false;
    bool diagram = false;
    // Empty when the link does not mention full screen, which is not the same as false, the answer
    // "nej".
    std::optional<bool> fullScreen;
    model::Tempo tempo = model::Tempo::Normal;
    std::string message;
};

// The link may be a whole address, a query with its question mark or the bare names and values.
struct Case {
    const char* what;
    std::string link;
    Expected expected;
};

// Applies the change to a fresh set of defaults, so the cases share nothing.
Expected with(auto change) {
    Expected e;
    change(e);
    return e;
}

TEST(Setup, LinksSetWhatTheyNameAndSayWhatTheyCannot) {
    const std::string longName(5000, 'a');
    const Case cases[] = {
        {"the lesson's link", "?kropp=Tellus/M%C3%A5nen&studsfaktor=70&massa=1&hojd=10&paus",
         with([](Expected& e) {
             // The height becomes a top by 545 - 10 * 20 = 345. A bare "paus", without a value,
             // means yes.
             e.body = 3, e.bounce = 70, e.mass = 1, e.top = 345, e.paused = true;
         })},
        {"a whole address, its fragment left out",
         "https://skolan.example/fysik/tyngdlek/?kropp=Mars&diagram#nere",
         with([](Expected& e) { e.body = 4, e.diagram = true; })},
        {"a body by its number", "kropp=9", with([](Expected& e) { e.body = 9; })},
        {"a body without \"(hypotetiskt)\", in any case", "kropp=JUPITER",
         with([](Expected& e) { e.body = 5; })},
        {"Swedish letters in any case", "kropp=tellus/m%C3%85nen",
         with([](Expected& e) { e.body = 3; })},
        {"height with a comma under the other name", "h%C3%B6jd=2%2C5",
         with([](Expected& e) { e.top = 495; })},
        {"height with a point", "hojd=27.25", with([](Expected& e) { e.top = 0; })},
        {"scale first, then the height in its metres", "skala=10&hojd=10",
         with([](Expected& e) { e.scale = 10, e.top = 445; })},
        {"full screen answered", "helskarm=ja", with([](Expected& e) { e.fullScreen = true; })},
        {"slow motion by name", "tempo=Sakta",
         with([](Expected& e) { e.tempo = model::Tempo::Quarter; })},
        {"slow motion by its share", "tempo=1%2F10",
         with([](Expected& e) { e.tempo = model::Tempo::Tenth; })},
        {"an unknown tempo", "tempo=snabb", with([](Expected& e) {
             // The tempo stays normal, and the message quotes the word as the link has it.
             e.message = "Länken anger tempo snabb; skriv normal, sakta eller mycket-sakta. "
                         "Övriga värden används.";
         })},
        {"window answered", "helskarm=nej", with([](Expected& e) { e.fullScreen = false; })},
        {"nothing", "", Expected{}},
        {"mass 0 is refused, the rest is used", "massa=0&studsfaktor=50", with([](Expected& e) {
             // Each value is judged by itself: the refused mass stays at the start's 10 while the
             // bounce factor after it is set.
             e.bounce = 50;
             e.message = "Länken anger massa 0 kg; massan måste vara mer än 0 kg. Övriga värden "
                         "används.";
         })},
        {"a negative bounce factor leaves the bounce factor as it was", "studsfaktor=-5&massa=2",
         with([](Expected& e) {
             // Too low is refused, never raised to 0: the factor stays 81. Too high, as in the
             // next case, is brought down to the bound. The number fields treat the two ends in
             // the same way.
             e.mass = 2;
             e.message = "Länken anger studsfaktor -5 %; studsfaktorn måste vara mer än eller "
                         "lika med 0 %. Övriga värden används.";
         })},
        {"above the field's top bound the bound is taken, and said", "studsfaktor=150",
         with([](Expected& e) {
             e.bounce = 100;
             e.message = "Länken anger studsfaktor 150 %; det högsta som går är 100 %, som "
                         "används. Övriga värden används.";
         })},
        {"a height above the scene", "hojd=30&kropp=Mars", with([](Expected& e) {
             // 30 m would need a top of 545 - 600 = -55, outside the scene. The limit is 545 / 20
             // = 27.25 m, which an earlier case reaches; the message gives it with one decimal.
             e.body = 4;
             e.message = "Länken anger höjd 30 m; höjden måste vara mellan 0 och 27,2 m. Övriga "
                         "värden används.";
         })},
        {"a scale out of range", "skala=0", with([](Expected& e) {
             e.message = "Länken anger skala 0 bildpunkter per meter; skalan måste vara mellan 1 "
                         "och 100000 bildpunkter per meter. Övriga värden används.";
         })},
        {"no number", "massa=tung", with([](Expected& e) {
             e.message = "Länken anger massa tung kg; det är inget heltal. Övriga värden används.";
         })},
        {"a number with a decimal", "studsfaktor=70.5", with([](Expected& e) {
             // Not cut to 70: a whole number with decimals is refused and the factor stays 81.
             // Only the height takes decimals.
             e.message = "Länken anger studsfaktor 70.5 %; det är inget heltal. Övriga värden "
                         "används.";
         })},
        {"no such body", "kropp=Vulcanus&massa=3", with([](Expected& e) {
             e.mass = 3;
             e.message = "Länken anger kropp Vulcanus; det finns ingen sådan himlakropp i listan. "
                         "Övriga värden används.";
         })},
        {"unknown names are listed", "f%C3%A4rg=r%C3%B6d&x&kropp=Mars", with([](Expected& e) {
             // The names are listed decoded, in the link's order and without their values, in a
             // single sentence.
             e.body = 4;
             e.message = "Länken har namn som programmet inte känner till: färg, x. Övriga "
                         "värden används.";
         })},
        {"a name given twice counts the first time", "studsfaktor=50&studsfaktor=60",
         with([](Expected& e) {
             e.bounce = 50;
             e.message = "Länken anger studsfaktor mer än en gång; den första används. Övriga "
                         "värden används.";
         })},
        {"a script is only text", "kropp=%3Cscript%3Ealert(1)%3C/script%3E", with([](Expected& e) {
             // The escapes are decoded and the markup quoted as it stands, so the message is plain
             // text and not HTML.
             e.message = "Länken anger kropp <script>alert(1)</script>; det finns ingen sådan "
                         "himlakropp i listan. Övriga värden används.";
         })},
        {"a very long value is cut in the message", "kropp=" + longName, with([](Expected& e) {
             // Only the first 40 of the 5000 characters are quoted, so a link cannot make the
             // message grow without limit.
             e.message = "Länken anger kropp " + std::string(40, 'a') +
                         "…; det finns ingen sådan himlakropp i listan. Övriga värden används.";
         })},
        {"a NUL in a number", "massa=1%000", with([](Expected& e) {
             // %00 is the NUL and the last 0 a digit of its own. Reading must not stop at the NUL,
             // or the mass would become 1; in the message U+FFFD stands for it.
             e.message = "Länken anger massa 1\uFFFD0 kg; det är inget heltal. Övriga värden "
                         "används.";
         })},
        {"a right-to-left mark is shown, not obeyed", "kropp=Mars%E2%80%8F", with([](Expected& e) {
             // The mark counts when the name is compared, so this is not Mars and the body stays
             // 2.
             e.message = "Länken anger kropp Mars\uFFFD; det finns ingen sådan himlakropp i "
                         "listan. Övriga värden används.";
         })},
        {"bytes that are no UTF-8", "kropp=%FF%FE", with([](Expected& e) {
             // Each of the two stray bytes gets its own replacement character.
             e.message = "Länken anger kropp \uFFFD\uFFFD; det finns ingen sådan himlakropp i "
                         "listan. Övriga värden används.";
         })},
        {"a yes-or-no name with another word", "helskarm=kanske&paus=gärna", with([](Expected& e) {
             // Two complaints come in the link's order and share one closing sentence. Full screen
             // stays unanswered and the pause off.
             e.message = "Länken anger helskarm kanske; skriv ja eller nej. Länken anger paus "
                         "gärna; skriv ja eller nej. Övriga värden används.";
         })},
        {"a broken escape stays as written", "kropp=Mars%2", with([](Expected& e) {
             // %2 lacks its second digit, so it is not decoded and becomes part of the name.
             e.message = "Länken anger kropp Mars%2; det finns ingen sådan himlakropp i listan. "
                         "Övriga värden används.";
         })},
    };
    for (const Case& c : cases) {
        // A new program for each case, since a setting left from the last one would hide what this
        // link does.
        Program p;
        const setup::ReadSetup read = setup::ReadSetupText(c.link);
        const std::vector<std::string> refused = setup::ApplySetup(p.model, read.setup);
        const Expected& e = c.expected;
        EXPECT_EQ(p.model.body(), e.body) << c.what;
        EXPECT_EQ(p.model.bouncePercent(), e.bounce) << c.what;
        EXPECT_EQ(p.model.massKg(), e.mass) << c.what;
        EXPECT_EQ(p.model.scalePpm(), e.scale) << c.what;
        EXPECT_EQ(p.model.ballTop(), e.top) << c.what;
        // The pause, the diagram and full screen are looked up in the set-up read, the other
        // settings in the model after it was applied.
        EXPECT_EQ(read.setup.paused, e.paused) << c.what;
        EXPECT_EQ(read.setup.diagram, e.diagram) << c.what;
        EXPECT_EQ(read.setup.fullScreen, e.fullScreen) << c.what;
        EXPECT_EQ(p.model.tempo(), e.tempo) << c.what;
        // The message is made from both halves: what the reading noted and what the model refused.
        EXPECT_EQ(setup::SetupMessage(read, refused), e.message) << c.what;
    }
}

// The settings reach the simulation itself, not only the model's fields.
TEST(Setup, TheLessonsLinkSetsTheSimulation) {
    Program p;
    setup::ApplySetup(p.model,
                      setup::ReadSetupText("kropp=Tellus/Månen&studsfaktor=70&massa=1").setup);
    EXPECT_EQ(p.state.a, 1.622_ext);
    // Written as a product because the comparison is exact: 0.7 taken directly could differ in the
    // last bit.
    EXPECT_EQ(p.state.k, 70 * 0.01_ext);
    EXPECT_EQ(p.state.m, 1.0_ext);
}

// A set-up written from a model reads back to the same model.
TEST(Setup, TheCurrentSetupIsWrittenAsALinkThatGivesItBack) {
    Program p;
    setup::ApplySetup(p.model,
                      setup::ReadSetupText("kropp=3&studsfaktor=70&massa=1&hojd=10").setup);
    // Started and then paused without a tick in between, so the ball is still at 10 m when the
    // set-up is taken.
    p.model.start();
    p.model.togglePause();
    std::string query = setup::SetupQuery(setup::CurrentSetup(p.model));
    // The body given as 3 comes back by its name. The scale is written even at its usual 20, and
    // before the height that is measured by it; a normal tempo is left out.
    EXPECT_EQ(query, "kropp=Tellus/M%C3%A5nen&studsfaktor=70&massa=1&skala=20&hojd=10&paus");
    p.model.setTempo(model::Tempo::Tenth);
    query = setup::SetupQuery(setup::CurrentSetup(p.model));
    EXPECT_EQ(query,
              "kropp=Tellus/M%C3%A5nen&studsfaktor=70&massa=1&skala=20&hojd=10&tempo=mycket-sakta&"
              "paus");

    // A second program at the start settings, so that whatever agrees below has come through the
    // link.
    Program again;
    const setup::ReadSetup read = setup::ReadSetupText(query);
    // An empty list means that the model refused nothing of what was written.
    EXPECT_TRUE(setup::ApplySetup(again.model, read.setup).empty());
    EXPECT_EQ(again.model.body(), 3);
    EXPECT_EQ(again.model.ballTop(), p.model.ballTop());
    EXPECT_TRUE(read.setup.paused);
    EXPECT_EQ(again.model.tempo(), model::Tempo::Tenth);

    // A height between pixels is written to the hundredth below, so that it stays in the
    // scene and puts the ball on the same pixel row.
    Program odd;
    odd.model.placeBall(odd.model.ballLeft(), 300); // 245 px = 12.25 m above the ground
    EXPECT_EQ(setup::CurrentSetup(odd.model).height, "12.25");
    // 244 px / 20 = 12.2 m, written without a closing zero. A pixel is 0.05 m at this scale, so
    // two decimals hold any row exactly.
    odd.model.placeBall(odd.model.ballLeft(), 301);
    EXPECT_EQ(setup::CurrentSetup(odd.model).height, "12.2");
    Program top;
    // The top edge, 545 / 20 = 27.25 m, is the greatest height a link can give at this scale.
    top.model.placeBall(top.model.ballLeft(), 0);
    EXPECT_EQ(setup::CurrentSetup(top.model).height, "27.25");
}

} // namespace
