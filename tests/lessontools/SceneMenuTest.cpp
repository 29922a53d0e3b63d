#include "LessonTestSupport.h"

#include "DiagramWindow.h"

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QListWidget>

namespace {

// A point of the window inside `child`, away from what lies on top of it.
QPoint inside(const QWidget* child, QPoint offset) {
    return child->mapTo(child->window(), offset);
}

} // namespace

class SceneMenuTest : public LessonTest {
protected:
    void TearDown() override {
        if (form) {
            menu(*form)->hide();
        }
        LessonTest::TearDown();
    }

    bool rightPressOpensMenu(TForm1& f, QPoint at) {
        menu(f)->hide();
        QTest::mousePress(&f, Qt::RightButton, {}, at);
        const bool open = menu(f)->isVisible();
        QTest::mouseRelease(&f, Qt::RightButton, {}, at);
        menu(f)->hide();
        return open;
    }
};

TEST_F(SceneMenuTest, ItHoldsTheLessonCommandsInOrder) {
    TForm1& f = startStill();
    QStringList texts;
    for (QAction* action : menu(f)->actions()) {
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
        EXPECT_TRUE(action->isSeparator() || !action->objectName().isEmpty());
    }
    EXPECT_EQ(texts,
              QStringList({QStringLiteral("Släpp bollen från höjd…"), QStringLiteral("-"),
                           QStringLiteral("Diagram…"), QStringLiteral("Spara mätvärden…"),
                           QStringLiteral("Kopiera mätvärden"), QStringLiteral("Rensa mätvärden"),
                           QStringLiteral("-"), QStringLiteral("Om Tyngdlek")}));
    const TLessonActions* a = f.Lesson->actions();
    EXPECT_EQ(a->actDiagram->shortcut(), QKeySequence(QStringLiteral("Ctrl+G")));
    EXPECT_EQ(a->actSaveData->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
    // Owned by the window, as a later command will be.
    EXPECT_EQ(a->actAbout->parent(), &f);
    EXPECT_TRUE(f.actions().contains(a->actDiagram));
}

TEST_F(SceneMenuTest, ARightPressOpensItOnTheSceneOnly) {
    TForm1& f = startStill(false);
    f.Ball->move(240, 100);
    const int bottom = f.height() - 2; // below the panel, where the floor pieces show
    struct Case {
        const char* where;
        QPoint at;
        QWidget* hit; // the control under the pointer there
        bool opens;
    };
    const Case cases[] = {
        {"background", QPoint(100, 300), f.img_bk, true},
        {"ground strip", QPoint(300, f.img_gr->y() + 8), f.img_gr, true},
        {"edge piece", QPoint(f.Image1->x() + 4, bottom), f.Image1, true},
        {"credit", inside(f.lblCopy, QPoint(5, 5)), f.lblCopy, true},
        {"ball", inside(f.Ball, QPoint(15, 15)), f.Ball, false},
        {"panel background", inside(f.pnCtrls, QPoint(5, 240)), f.tcbkShape, false},
        {"body list", inside(f.lbPlanetSelector, QPoint(20, 20)), f.lbPlanetSelector->viewport(),
         false},
        {"pause button", inside(f.btnPause, QPoint(10, 10)), f.btnPause, false},
        {"readout", inside(f.lbl_v, QPoint(30, 5)), f.lbl_v, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        ASSERT_EQ(f.childAt(c.at), c.hit);
        EXPECT_EQ(rightPressOpensMenu(f, c.at), c.opens);
    }
    // A right press on the ball still does what it always did, and the drag it starts ends.
    EXPECT_FALSE(f.Timer->isActive());
    EXPECT_FALSE(f.dragging());
}

TEST_F(SceneMenuTest, ItsCommandsAreChosenWithTheMouse) {
    TForm1& f = startStill();
    QTest::mousePress(&f, Qt::RightButton, {}, QPoint(100, 300));
    QTest::mouseRelease(&f, Qt::RightButton, {}, QPoint(100, 300));
    ASSERT_TRUE(menu(f)->isVisible());
    QTest::mouseClick(menu(f), Qt::LeftButton, {},
                      menu(f)->actionGeometry(f.Lesson->actions()->actAbout).center());
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].caption, QStringLiteral("Om Tyngdlek"));
    EXPECT_TRUE(dialogs.messages[0].text.contains(QStringLiteral("GPL-3.0-or-later")));
    EXPECT_TRUE(dialogs.messages[0].text.contains(QCoreApplication::applicationVersion()));
    // Lines of a readable length: at most 70 characters and 560 px in the dialog's font.
    const QFontMetrics metrics(QApplication::font("QLabel"));
    for (const QString& line : dialogs.messages[0].text.split(QLatin1Char('\n'))) {
        EXPECT_LE(line.size(), 70) << line.toStdString();
        EXPECT_LE(metrics.horizontalAdvance(line), 560) << line.toStdString();
    }
}

TEST_F(SceneMenuTest, ShiftF10OpensItWhateverHasFocus) {
    TForm1& f = startStill();
    for (QWidget* focus :
         std::initializer_list<QWidget*>{f.btnPause, f.lbPlanetSelector, f.eK, f.e_m}) {
        SCOPED_TRACE(focus->objectName().toStdString());
        focus->setFocus();
        menu(f)->hide();
        key(f, Qt::Key_F10, Qt::ShiftModifier);
        EXPECT_TRUE(menu(f)->isVisible());
        menu(f)->hide();
    }
}

TEST_F(SceneMenuTest, TheShortcutsWorkFromTheFields) {
    TForm1& f = startStill();
    for (TIntegerEdit* field : {f.eK, f.e_m}) {
        SCOPED_TRACE(field->objectName().toStdString());
        const QString before = field->text();
        field->setFocus();
        dialogs.saves.clear();
        key(f, Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(dialogs.saves.size(), 1u);
        key(f, Qt::Key_G, Qt::ControlModifier);
        ASSERT_NE(f.Lesson->diagram(), nullptr);
        EXPECT_TRUE(f.Lesson->diagram()->isVisible());
        f.Lesson->diagram()->close();
        f.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        EXPECT_EQ(field->text(), before);
    }
    // Closing the diagram stopped nothing.
    EXPECT_TRUE(f.Timer->isActive());
}

TEST_F(SceneMenuTest, TheFieldsKeepTheirOwnKeys) {
    TForm1& f = startStill();
    struct Case {
        const char* what;
        TIntegerEdit* field;
        std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys;
        QString text;
    };
    const Case cases[] = {
        {"digits and backspace",
         f.eK,
         {{Qt::Key_End, {}}, {Qt::Key_Backspace, {}}, {Qt::Key_5, {}}},
         QStringLiteral("85")},
        {"end and backspace",
         f.e_m,
         {{Qt::Key_End, {}}, {Qt::Key_Backspace, {}}, {Qt::Key_4, {}}, {Qt::Key_2, {}}},
         QStringLiteral("142")},
        {"home and delete",
         f.e_m,
         {{Qt::Key_Home, {}}, {Qt::Key_Delete, {}}},
         QStringLiteral("42")},
        {"arrow up", f.eK, {{Qt::Key_Up, {}}}, QStringLiteral("86")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.field->setFocus();
        for (const auto& [k, mods] : c.keys) {
            key(f, k, mods);
        }
        EXPECT_EQ(c.field->text(), c.text);
    }
    EXPECT_EQ(SimState.m, 42.0L);
    EXPECT_EQ(SimState.k, 86 * 0.01L);

    // The hidden scale question still opens from the bounce-factor field.
    f.eK->setFocus();
    dialogs.inputAnswers = {QStringLiteral("40")};
    key(f, Qt::Key_Return, Qt::ControlModifier | Qt::AltModifier);
    ASSERT_EQ(dialogs.inputs.size(), 1u);
    EXPECT_EQ(SimState.ppm, 40);
    EXPECT_TRUE(dialogs.saves.empty());
    EXPECT_FALSE(menu(f)->isVisible());
    // Each change is an event of the recording.
    ticks(f, 1);
    const QString saved = QString::fromUtf8(f.Lesson->measurements(true));
    EXPECT_TRUE(saved.contains(QStringLiteral("massa: 42 kg")));
    EXPECT_TRUE(saved.contains(QStringLiteral("studsfaktor: 86 %")));
    EXPECT_TRUE(saved.contains(QStringLiteral("skala: 40 bildpunkter per meter")));
}
