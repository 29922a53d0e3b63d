/*
 * Tests the window as a scene: double clicks that show or hide the panel, keyboard focus, the
 * layout at several sizes and which widget lies on top. Clicks are given in window coordinates,
 * and childAt first confirms that the intended widget is the one hit. Tests that depend on the
 * ball's place stop the timer and then move the ball, since a tick would move it again. Focus
 * tests must activate the window before setting the focus. Expected positions are plain pixel
 * numbers, so a change to the layout has to be followed up here.
 */
#include "FormTestSupport.h"

#include <QApplication>

namespace {

// The target is a widget's object name; it is used both to find the widget and to name the test
// case.
struct DoubleClickCase {
    const char* target;
    bool togglesPanel;
};

} // namespace

class DoubleClickTest : public FormTest, public ::testing::WithParamInterface<DoubleClickCase> {};

// A double click on the scene's pictures shows and hides the panel; one on the ball, the
// credit text or the panel does not. The click goes to whatever lies on top at that point.
TEST_P(DoubleClickTest, TogglesThePanelOnlyFromTheScene) {
    TForm1& f = start();
    f.Timer->stop();
    // Puts the ball on open background, clear of the other click points.
    f.Ball->move(300, 200);
    QWidget* target = f.findChild<QWidget*>(QLatin1String(GetParam().target));
    ASSERT_NE(target, nullptr);
    QPoint at = FormTest::centreOf(target);
    if (target == f.img_bk) {
        // A spot left of the panel and above the ground, where nothing covers the background.
        at = QPoint(100, 100);
    } else if (target == f.tcbkShape) {
        at = target->mapTo(&f, QPoint(5, 5)); // the panel's own background
    } else if (target == f.Image1) {
        // The white, undrawn part of the edge piece, below the panel.
        at = target->mapTo(&f, QPoint(1, 35));
    }
    // Without this check a click on a covering widget could make a case pass or fail for the wrong
    // reason.
    ASSERT_EQ(f.childAt(at), target) << "something else lies on top at the click";

    QTest::mouseDClick(&f, Qt::LeftButton, {}, at);
    EXPECT_EQ(f.pnCtrls->isHidden(), GetParam().togglesPanel);
    // The second double click shows that the same gesture brings the panel back.
    if (GetParam().togglesPanel) {
        QTest::mouseDClick(&f, Qt::LeftButton, {}, at);
        EXPECT_FALSE(f.pnCtrls->isHidden());
    }
}

// Only the left button's double click toggles the panel; the right and middle buttons' do not.
TEST_F(FormTest, OnlyALeftDoubleClickTogglesThePanel) {
    TForm1& f = start();
    f.Timer->stop();
    for (const QWidget* target : {f.img_bk, f.img_gr, f.Image1}) {
        QPoint at = target == f.img_bk ? QPoint(100, 100) : FormTest::centreOf(target);
        if (target == f.Image1) {
            // The same uncovered spot as in the test above; the piece's centre is under the panel.
            at = target->mapTo(&f, QPoint(1, 35));
        }
        ASSERT_EQ(f.childAt(at), target);
        for (const Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
            QTest::mouseDClick(&f, button, {}, at);
            EXPECT_FALSE(f.pnCtrls->isHidden())
                << target->objectName().toStdString() << " button " << button;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Scene, DoubleClickTest,
    ::testing::Values(DoubleClickCase{"img_bk", true}, DoubleClickCase{"img_gr", true},
                      DoubleClickCase{"Image1", true}, DoubleClickCase{"Ball", false},
                      DoubleClickCase{"lblCopy", false}, DoubleClickCase{"tcbkShape", false}),
    [](const auto& info) { return std::string(info.param.target); });

TEST_F(FormTest, HidingThePanelKeepsTheSimulationAndTheReadoutsGoing) {
    TForm1& f = start();
    // Calls the handler itself, because the test is about the hidden state and not about the
    // mouse.
    f.img_bkDblClick();
    EXPECT_TRUE(f.pnCtrls->isHidden());
    EXPECT_TRUE(f.Timer->isActive());
    const Extended before = SimState.t;
    // Here the real timer has to run: 0.1 s of simulated time is about ten ticks, with a generous
    // limit for slow machines.
    QTRY_VERIFY_WITH_TIMEOUT(SimState.t > before + 0.1L, 5000);
    // Stopped before comparing, so that the label and the state belong to the same tick.
    f.Timer->stop();
    EXPECT_EQ(f.lbl_t->text(), f.readoutText(SimState.t));
    // Hidden controls take no focus.
    EXPECT_FALSE(f.eK->isVisible());
    f.img_bkDblClick();
    EXPECT_TRUE(f.eK->isVisible());
}

namespace {

// Pairs a control with a key that would visibly change it if it still received keys.
struct HiddenFocusCase {
    const char* focused; // the control that has the focus when the panel is hidden
    Qt::Key key;
};

} // namespace

class HiddenPanelKeyTest : public FormTest,
                           public ::testing::WithParamInterface<HiddenFocusCase> {};

// While the panel is hidden no key reaches its controls, not even the one that had the focus,
// and Tab does not lead into it. Shown again, the control has the focus back.
TEST_P(HiddenPanelKeyTest, NoKeyReachesAHiddenControl) {
    TForm1& f = start();
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    auto* focused = f.findChild<QWidget*>(QLatin1String(GetParam().focused));
    ASSERT_NE(focused, nullptr);
    // The control must really have the focus before the panel is hidden, or the test would prove
    // nothing.
    focused->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), focused);
    const QPoint scene(100, 100);
    ASSERT_EQ(f.childAt(scene), f.img_bk);

    QTest::mouseDClick(&f, Qt::LeftButton, {}, scene);
    ASSERT_TRUE(f.pnCtrls->isHidden());
    const QString fieldText = f.eK->text();
    const Extended gravity = SimState.a;
    // The panel has four tab stops, so five rounds with Tab are enough to pass through them and
    // wrap around.
    for (int i = 0; i < 5; ++i) {
        // Sent to the native window, so Qt picks the receiver by focus as it does for real keys.
        // Sending to the widget would bypass the very thing under test.
        QTest::keyClick(f.windowHandle(), GetParam().key);
        QTest::keyClick(f.windowHandle(), Qt::Key_Tab);
        const QWidget* now = QApplication::focusWidget();
        // No focus at all is acceptable, as is focus on something outside the panel.
        EXPECT_TRUE(now == nullptr || !f.pnCtrls->isAncestorOf(now))
            << "focus on the hidden " << now->objectName().toStdString();
    }
    EXPECT_TRUE(f.Timer->isActive()) << "the hidden pause button was pressed";
    EXPECT_EQ(f.btnPause->text(), QStringLiteral("Paus"));
    EXPECT_EQ(f.eK->text(), fieldText);
    // Row 2 is the start selection; a Down key that reached the hidden list would have moved it.
    EXPECT_EQ(f.lbPlanetSelector->currentRow(), 2);
    EXPECT_EQ(SimState.a, gravity);

    QTest::mouseDClick(&f, Qt::LeftButton, {}, scene);
    ASSERT_FALSE(f.pnCtrls->isHidden());
    EXPECT_EQ(QApplication::focusWidget(), focused);
}

// Space would press the button, Up and Down would step the fields, and Down would move the list
// selection.
INSTANTIATE_TEST_SUITE_P(Panel, HiddenPanelKeyTest,
                         ::testing::Values(HiddenFocusCase{"btnPause", Qt::Key_Space},
                                           HiddenFocusCase{"eK", Qt::Key_Up},
                                           HiddenFocusCase{"e_m", Qt::Key_Down},
                                           HiddenFocusCase{"lbPlanetSelector", Qt::Key_Down}),
                         [](const auto& info) { return std::string(info.param.focused); });

TEST_F(FormTest, TabMovesThroughButtonListAndFields) {
    TForm1& f = start();
    f.Timer->stop();
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    f.btnPause->setFocus();
    // The sequence ends where it began, so the test also covers Tab wrapping from the last field
    // to the button.
    const QWidget* expected[] = {f.lbPlanetSelector, f.eK, f.e_m, f.btnPause};
    for (const QWidget* next : expected) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next)
            << "focus on " << QApplication::focusWidget()->objectName().toStdString();
    }
}

// The expected places follow from the client size: ground top is height - 60, edge piece height -
// 37, credit height - 9 and the panel's left side width - 270. For 900 by 700 that gives 640, 663,
// 691 and 630.
struct LayoutCase {
    QSize client;
    int groundTop;
    int edgeTop;
    int creditTop;
    int panelLeft;
};

class LayoutTest : public FormTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(LayoutTest, FloorAndCreditKeepTheBottomAndThePanelTheRightEdge) {
    TForm1& f = start();
    f.resize(GetParam().client);
    EXPECT_EQ(f.img_bk->geometry(), QRect(QPoint(0, 0), GetParam().client));
    EXPECT_EQ(f.img_gr->pos(), QPoint(-176, GetParam().groundTop));
    EXPECT_EQ(f.Image1->pos(), QPoint(692, GetParam().edgeTop));
    EXPECT_EQ(f.lblCopy->pos(), QPoint(0, GetParam().creditTop));
    EXPECT_EQ(f.pnCtrls->pos(), QPoint(GetParam().panelLeft, 16));
    // The ground does not stretch with the window: -176 + 871 = 695 at each size. The edge piece
    // starts at 692 and so overlaps it by three pixels.
    EXPECT_EQ(f.img_gr->x() + f.img_gr->width(), 695);
    EXPECT_EQ(f.pnCtrls->size(), QSize(257, 585));
}

// The first size is the one the form starts with. The last is narrower than the panel, whose left
// side then goes to 200 - 270 = -70 instead of stopping at the window's edge.
INSTANTIATE_TEST_SUITE_P(Sizes, LayoutTest,
                         ::testing::Values(LayoutCase{{862, 606}, 546, 569, 597, 592},
                                           LayoutCase{{900, 700}, 640, 663, 691, 630},
                                           LayoutCase{{800, 600}, 540, 563, 591, 530},
                                           LayoutCase{{200, 300}, 240, 263, 291, -70}));

// Rectangles are relative to each widget's parent, so those inside the panel or a group do not
// compare directly with those of the scene.
TEST_F(FormTest, ControlsCarryTheirNamesPlacesAndPictures) {
    TForm1& f = start();
    struct Expected {
        const char* name;
        QRect geometry;
    } expected[] = {
        {"Ball", {240, 72, 31, 31}},
        {"img_gr", {-176, 546, 871, 62}},
        {"Image1", {692, 569, 105, 39}},
        {"pnCtrls", {592, 16, 257, 585}},
        {"cgPlanetSelector", {16, 16, 225, 217}},
        {"cgProperties", {16, 248, 225, 153}},
        {"cgBallProperties", {16, 424, 225, 105}},
        {"btnPause", {14, 544, 75, 25}},
        {"lbPlanetSelector", {8, 32, 209, 169}},
        {"eK", {114, 32, 49, 24}},
        {"e_m", {114, 72, 49, 24}},
        {"lbl_t", {112, 32, 65, 13}},
        {"lbl_h", {112, 128, 65, 13}},
    };
    for (const Expected& e : expected) {
        const QWidget* w = f.findChild<QWidget*>(QLatin1String(e.name));
        ASSERT_NE(w, nullptr) << e.name;
        EXPECT_EQ(w->geometry(), e.geometry) << e.name;
    }
    // Caption labels end at 105, whatever their text's width.
    for (const QLabel* label :
         {f.Label7, f.Label1, f.Label3, f.Label10, f.Label2, f.Label8, f.Label13}) {
        // QRect::right() is the last pixel inside the rectangle, hence the + 1 to get the edge.
        EXPECT_EQ(label->geometry().right() + 1, 105) << label->objectName().toStdString();
    }
    EXPECT_EQ(f.eK->Max(), 100);
    EXPECT_EQ(f.eK->maxLength(), 3);
    EXPECT_EQ(f.e_m->Max(), 1000000000);
    EXPECT_EQ(f.e_m->maxLength(), 10);
    EXPECT_EQ(f.lbPlanetSelector->count(), 10);
    EXPECT_EQ(f.lbPlanetSelector->item(9)->text(), QStringLiteral("Pluto"));
    // Rows 16 pixels high, and all ten fit without scrolling.
    for (int row = 0; row < 10; ++row) {
        const QRect r = f.lbPlanetSelector->visualItemRect(f.lbPlanetSelector->item(row));
        EXPECT_EQ(r.height(), 16);
        EXPECT_EQ(r.top(), 16 * row);
    }
    // The bottom of the tenth row is pixel 159, counted from 0, so the viewport must be at least
    // 160 pixels high.
    EXPECT_LE(f.lbPlanetSelector->visualItemRect(f.lbPlanetSelector->item(9)).bottom(),
              f.lbPlanetSelector->viewport()->height() - 1);
    EXPECT_EQ(f.Ball->cursor().shape(), Qt::SizeAllCursor);
    // The three pictures are drawn without their white.
    const QImage ball = f.Ball->picture().toImage();
    // The picture is 31 by 31, so (0, 30) is its bottom-left corner, outside the round ball, and
    // (15, 15) is its centre.
    EXPECT_EQ(qAlpha(ball.pixel(0, 30)), 0);
    EXPECT_EQ(qAlpha(ball.pixel(15, 15)), 255);
}

TEST_F(FormTest, TheEdgePieceCoversTheBallBeneathIt) {
    TForm1& f = start();
    f.Timer->stop();
    // At this width the panel starts at 1200 - 270 = 930, past the edge piece's right end at 797.
    // The height stays 606, so the piece keeps its place.
    f.resize(1200, 606); // the panel out of the way
    // A ball lying partly within the edge piece's rectangle is reached only outside it.
    f.Ball->move(680, 560);
    // This is window point (694, 571), inside both the edge piece and the ball's 31 by 31 square
    // from (680, 560). Point (685, 565) below lies left of 692 and above 569, so only the ball is
    // there.
    const QPoint insideEdge = f.Image1->mapTo(&f, QPoint(2, 2));
    ASSERT_TRUE(f.Ball->geometry().contains(insideEdge));
    EXPECT_EQ(f.childAt(insideEdge), f.Image1);
    EXPECT_EQ(f.childAt(QPoint(685, 565)), f.Ball);
}
