/*
 * Drives a live main window with mouse clicks, keys and resizes, then reads back visibility,
 * focus, geometry and stacking. Each test opens its own window through the shared fixture; those
 * that depend on where the ball lies also stop the timer or start without motion, since a tick
 * could move it. Tests that click first assert with childAt that the intended widget is topmost,
 * so a changed layout fails there instead of giving a misleading result. The parameterised tests
 * find widgets by object name, which ties the case tables to those names.
 */
#include "MainWindowTestSupport.h"

#include <QApplication>

namespace {

// The string serves twice: as the object name for findChild and as the suffix of the generated
// test name, so it must keep to letters, digits and underscores.
struct DoubleClickCase {
    const char* target;
    bool togglesPanel;
};

} // namespace

class DoubleClickTest : public MainWindowTest,
                        public ::testing::WithParamInterface<DoubleClickCase> {};

// A double click on the scene's pictures shows and hides the panel; one on the ball, the
// credit text or the panel does not. The click goes to whatever lies on top at that point.
TEST_P(DoubleClickTest, TogglesThePanelOnlyFromTheScene) {
    MainWindow& f = start();
    holdTimer(f);
    f.model().placeBall(300, 200);
    QWidget* target = f.findChild<QWidget*>(QLatin1String(GetParam().target));
    ASSERT_NE(target, nullptr);
    QPoint at = MainWindowTest::centreOf(target);
    if (target == f.background) {
        at = QPoint(100, 100);
    } else if (target == f.panel->panelFrame) {
        // The frame's centre would not do: at 257 by 585 it falls near (128, 292), inside the
        // motion group.
        at = target->mapTo(&f, QPoint(5, 5)); // the panel's own background
    } else if (target == f.groundEdge) {
        // The white, undrawn part of the edge piece, below the panel.
        at = target->mapTo(&f, QPoint(1, 35));
    }
    // At the starting size the edge piece sits at (692, 569), so its (1, 35) is window point (693,
    // 604), just under the panel, whose last row is 600. The ground picture reaches that point
    // too, so this also needs the edge piece to be stacked above the ground.
    ASSERT_EQ(f.childAt(at), target) << "something else lies on top at the click";

    QTest::mouseDClick(&f, Qt::LeftButton, {}, at);
    EXPECT_EQ(f.panel->isHidden(), GetParam().togglesPanel);
    // The second double click at the same point proves a toggle and not a one-way hide.
    if (GetParam().togglesPanel) {
        QTest::mouseDClick(&f, Qt::LeftButton, {}, at);
        EXPECT_FALSE(f.panel->isHidden());
    }
}

// Only the left button's double click toggles the panel; the right and middle buttons' do not.
TEST_F(MainWindowTest, OnlyALeftDoubleClickTogglesThePanel) {
    MainWindow& f = start();
    holdTimer(f);
    for (const QWidget* target : {f.background, f.ground, f.groundEdge}) {
        QPoint at = target == f.background ? QPoint(100, 100) : MainWindowTest::centreOf(target);
        if (target == f.groundEdge) {
            at = target->mapTo(&f, QPoint(1, 35));
        }
        ASSERT_EQ(f.childAt(at), target);
        for (const Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
            QTest::mouseDClick(&f, button, {}, at);
            EXPECT_FALSE(f.panel->isHidden())
                << target->objectName().toStdString() << " button " << button;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Scene, DoubleClickTest,
    ::testing::Values(DoubleClickCase{"background", true}, DoubleClickCase{"ground", true},
                      DoubleClickCase{"groundEdge", true}, DoubleClickCase{"ball", false},
                      DoubleClickCase{"creditLine", false}, DoubleClickCase{"panelFrame", false}),
    [](const auto& info) { return std::string(info.param.target); });

TEST_F(MainWindowTest, HidingThePanelKeepsTheSimulationAndTheReadoutsGoing) {
    MainWindow& f = start();
    f.togglePanel();
    EXPECT_TRUE(f.panel->isHidden());
    EXPECT_TRUE(f.tickTimer->isActive());
    const Extended before = state().t;
    // Waiting on simulated time shows that ticks really arrive while the panel is hidden; an
    // active timer alone would not prove it.
    QTRY_VERIFY_WITH_TIMEOUT(state().t > before + 0.1L, 5000);
    // Stopped before the comparison, or a tick could advance t between reading the label and
    // formatting the state.
    holdTimer(f);
    EXPECT_EQ(f.panel->timeReadout->text(), f.readoutText(state().t));
    // Hidden controls take no focus.
    EXPECT_FALSE(f.panel->bounceField->isVisible());
    f.togglePanel();
    EXPECT_TRUE(f.panel->bounceField->isVisible());
}

namespace {

struct HiddenFocusCase {
    const char* focused; // the control that has the focus when the panel is hidden
    Qt::Key key;
};

} // namespace

class HiddenPanelKeyTest : public MainWindowTest,
                           public ::testing::WithParamInterface<HiddenFocusCase> {};

// While the panel is hidden no key reaches its controls, not even the one that had the focus,
// and Tab does not lead into it. Shown again, the control has the focus back.
TEST_P(HiddenPanelKeyTest, NoKeyReachesAHiddenControl) {
    MainWindow& f = start();
    // QApplication reports a focus widget only for an active window, so the focus checks below
    // depend on this activation.
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    auto* focused = f.findChild<QWidget*>(QLatin1String(GetParam().focused));
    ASSERT_NE(focused, nullptr);
    focused->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), focused);
    const QPoint scene(100, 100);
    ASSERT_EQ(f.childAt(scene), f.background);

    QTest::mouseDClick(&f, Qt::LeftButton, {}, scene);
    ASSERT_TRUE(f.panel->isHidden());
    const QString fieldText = f.panel->bounceField->text();
    const Extended gravity = state().a;
    for (int i = 0; i < 5; ++i) {
        // Keys go to the native window and not to a chosen widget, so Qt's own focus dispatch
        // decides who receives them. Sending them straight to the control would bypass what is
        // tested.
        QTest::keyClick(f.windowHandle(), GetParam().key);
        QTest::keyClick(f.windowHandle(), Qt::Key_Tab);
        const QWidget* now = QApplication::focusWidget();
        // Having no focus widget at all is acceptable; the null test must come first because
        // isAncestorOf follows it.
        EXPECT_TRUE(now == nullptr || !f.panel->isAncestorOf(now))
            << "focus on the hidden " << now->objectName().toStdString();
    }
    EXPECT_TRUE(f.tickTimer->isActive()) << "the hidden pause button was pressed";
    EXPECT_EQ(f.panel->pauseButton->text(), QStringLiteral("Paus"));
    EXPECT_EQ(f.panel->bounceField->text(), fieldText);
    EXPECT_EQ(f.panel->bodyList->currentRow(), 2);
    // Gravity stands for the chosen body here. Time and speed cannot be compared, as the timer is
    // still running.
    EXPECT_EQ(state().a, gravity);

    QTest::mouseDClick(&f, Qt::LeftButton, {}, scene);
    ASSERT_FALSE(f.panel->isHidden());
    EXPECT_EQ(QApplication::focusWidget(), focused);
}

INSTANTIATE_TEST_SUITE_P(Panel, HiddenPanelKeyTest,
                         ::testing::Values(HiddenFocusCase{"pauseButton", Qt::Key_Space},
                                           HiddenFocusCase{"bounceField", Qt::Key_Up},
                                           HiddenFocusCase{"massField", Qt::Key_Down},
                                           HiddenFocusCase{"bodyList", Qt::Key_Down}),
                         [](const auto& info) { return std::string(info.param.focused); });

TEST_F(MainWindowTest, TabMovesThroughButtonListAndFields) {
    MainWindow& f = start();
    holdTimer(f);
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    f.panel->pauseButton->setFocus();
    const QWidget* expected[] = {f.panel->bodyList, f.panel->bounceField, f.panel->massField,
                                 f.panel->pauseButton};
    // The list ends with the button that had the focus at the start, so the loop also proves that
    // the tab chain closes with no further stop in it.
    for (const QWidget* next : expected) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next)
            << "focus on " << QApplication::focusWidget()->objectName().toStdString();
    }
}

// Expected positions follow from the client size: ground top is height - 60, edge top height - 37,
// credit top height - 9 and panel left width - 270. For 900 by 700 that gives 640, 663, 691 and
// 630. A new case must keep to the same offsets.
struct LayoutCase {
    QSize client;
    int groundTop;
    int edgeTop;
    int creditTop;
    int panelLeft;
};

class LayoutTest : public MainWindowTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(LayoutTest, FloorAndCreditKeepTheBottomAndThePanelTheRightEdge) {
    MainWindow& f = start();
    f.resize(GetParam().client);
    EXPECT_EQ(f.background->geometry(), QRect(QPoint(0, 0), GetParam().client));
    EXPECT_EQ(f.ground->pos(), QPoint(-176, GetParam().groundTop));
    EXPECT_EQ(f.groundEdge->pos(), QPoint(692, GetParam().edgeTop));
    EXPECT_EQ(f.creditLine->pos(), QPoint(0, GetParam().creditTop));
    EXPECT_EQ(f.panel->pos(), QPoint(GetParam().panelLeft, 16));
    // The ground ends at -176 + 871 = 695 while the edge piece starts at 692, so the two overlap
    // by three columns at every window size.
    EXPECT_EQ(f.ground->x() + f.ground->width(), 695);
    EXPECT_EQ(f.panel->size(), QSize(257, 585));
}

// The last case is narrower than the panel: 200 - 270 = -70, so the panel runs off the left side
// and is neither clamped nor shrunk.
INSTANTIATE_TEST_SUITE_P(Sizes, LayoutTest,
                         ::testing::Values(LayoutCase{{862, 606}, 546, 569, 597, 592},
                                           LayoutCase{{900, 700}, 640, 663, 691, 630},
                                           LayoutCase{{800, 600}, 540, 563, 591, 530},
                                           LayoutCase{{200, 300}, 240, 263, 291, -70}));

TEST_F(MainWindowTest, ControlsCarryTheirNamesPlacesAndPictures) {
    MainWindow& f = startStill(true); // no tick moves the ball from its place
    struct Expected {
        const char* name;
        QRect geometry;
    } expected[] = {
        {"ball", {240, 72, 31, 31}},           {"ground", {-176, 546, 871, 62}},
        {"groundEdge", {692, 569, 105, 39}},   {"panel", {592, 16, 257, 585}},
        {"bodyGroup", {16, 16, 225, 217}},     {"motionGroup", {16, 248, 225, 153}},
        {"ballGroup", {16, 424, 225, 105}},    {"pauseButton", {14, 544, 75, 25}},
        {"bodyList", {8, 32, 209, 169}},       {"bounceField", {114, 32, 49, 24}},
        {"massField", {114, 72, 49, 24}},      {"timeReadout", {112, 32, 65, 13}},
        {"heightReadout", {112, 128, 65, 13}},
    };
    for (const Expected& e : expected) {
        const QWidget* w = f.findChild<QWidget*>(QLatin1String(e.name));
        ASSERT_NE(w, nullptr) << e.name;
        // Geometry is relative to the parent widget, which is why controls in different groups can
        // share the same top of 32.
        EXPECT_EQ(w->geometry(), e.geometry) << e.name;
    }
    // Caption labels end at 105, whatever their text's width.
    for (const QLabel* label :
         {f.panel->timeCaption, f.panel->velocityCaption, f.panel->energyCaption,
          f.panel->accelerationCaption, f.panel->heightCaption, f.panel->bounceCaption,
          f.panel->massCaption}) {
        // QRect::right() is left + width - 1, so one is added to get the first column past the
        // label.
        EXPECT_EQ(label->geometry().right() + 1, 105) << label->objectName().toStdString();
    }
    EXPECT_EQ(f.panel->bounceField->maximum(), 100);
    EXPECT_EQ(f.panel->bounceField->maxLength(), 3);
    EXPECT_EQ(f.panel->massField->maximum(), 1000000000);
    // Ten characters are exactly the digits of the maximum, 1000000000, as three are for 100
    // above.
    EXPECT_EQ(f.panel->massField->maxLength(), 10);
    EXPECT_EQ(f.panel->bodyList->count(), 10);
    EXPECT_EQ(f.panel->bodyList->item(9)->text(), QStringLiteral("Pluto"));
    // Rows 16 pixels high, and all ten fit without scrolling.
    for (int row = 0; row < 10; ++row) {
        const QRect r = f.panel->bodyList->visualItemRect(f.panel->bodyList->item(row));
        EXPECT_EQ(r.height(), 16);
        EXPECT_EQ(r.top(), 16 * row);
    }
    // Row 9 starts at 144 and ends at 159, so the viewport needs at least 160 of the list's 169
    // pixels; the rest is left for its border.
    EXPECT_LE(f.panel->bodyList->visualItemRect(f.panel->bodyList->item(9)).bottom(),
              f.panel->bodyList->viewport()->height() - 1);
    EXPECT_EQ(f.ball->cursor().shape(), Qt::SizeAllCursor);
    // The three pictures are drawn without their white.
    const QImage ball = f.ball->picture().toImage();
    // In the 31 by 31 ball, (0, 30) is the bottom left corner, outside the disc, and (15, 15) is
    // its centre. Only the ball is sampled.
    EXPECT_EQ(qAlpha(ball.pixel(0, 30)), 0);
    EXPECT_EQ(qAlpha(ball.pixel(15, 15)), 255);
}

TEST_F(MainWindowTest, TheEdgePieceCoversTheBallBeneathIt) {
    MainWindow& f = start();
    holdTimer(f);
    // At this width the panel starts at 1200 - 270 = 930; at the usual 592 it would cover the
    // points probed below. The height stays 606, so the edge piece remains at (692, 569).
    f.resize(1200, 606); // the panel out of the way
    // A ball lying partly within the edge piece's rectangle is reached only outside it.
    f.model().placeBall(680, 560);
    const QPoint insideEdge = f.groundEdge->mapTo(&f, QPoint(2, 2));
    // Without this the next check would pass even if the ball were nowhere near the edge piece.
    ASSERT_TRUE(f.ball->geometry().contains(insideEdge));
    EXPECT_EQ(f.childAt(insideEdge), f.groundEdge);
    // This point is left of and above the edge piece but still over the ground picture, so the
    // stacking order from below is ground, ball, edge piece.
    EXPECT_EQ(f.childAt(QPoint(685, 565)), f.ball);
}
