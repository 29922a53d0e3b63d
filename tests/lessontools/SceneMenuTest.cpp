/*
 * Drives the scene's pop-up menu and its shortcuts in a started main window, using simulated mouse
 * and key events. Each test gets its window from startStill(), acts on it, then reads the outcome
 * from the menu, the model, the diagram window or the accessibility tree. Questions and messages
 * are read from the fixture's dialogs member, which also holds the answers given to inputs. An
 * open menu would carry over into the next step, so the tests hide it between steps and the
 * fixture hides it at the end.
 */
#include "LessonTestSupport.h"

#include "DiagramWindow.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QListWidget>

namespace {

// A point of the window inside `child`, away from what lies on top of it.
QPoint inside(const QWidget* child, QPoint offset) {
    // The result is in window coordinates because the presses are sent to the window itself and
    // childAt() looks the same point up there.
    return child->mapTo(child->window(), offset);
}

} // namespace

// Adds to the shared fixture a teardown that closes the menu and a probe that tells whether a
// right press opens it.
class SceneMenuTest : public LessonTest {
protected:
    // A failed ASSERT returns from a test early, possibly with the menu still open, so it is
    // hidden here before the base class tears down. The window may be null if the test ended
    // before it was started.
    void TearDown() override {
        if (mainWindow) {
            menu(*mainWindow)->hide();
        }
        LessonTest::TearDown();
    }

    // Hiding the menu first keeps one left open earlier from counting as a hit. Visibility is read
    // between press and release, so the menu has to open on the press. The release goes to the
    // window even when the menu is up, which also ends a drag the press may have begun.
    bool rightPressOpensMenu(MainWindow& f, QPoint at) {
        menu(f)->hide();
        QTest::mousePress(&f, Qt::RightButton, {}, at);
        const bool open = menu(f)->isVisible();
        QTest::mouseRelease(&f, Qt::RightButton, {}, at);
        menu(f)->hide();
        return open;
    }
};

TEST_F(SceneMenuTest, ItHoldsTheLessonCommandsInOrder) {
    MainWindow& f = startStill();
    QStringList texts;
    for (QAction* action : menu(f)->actions()) {
        // Separators become "-", so a single list comparison checks the texts, their order and
        // their grouping. Every other entry must also have an object name.
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
        EXPECT_TRUE(action->isSeparator() || !action->objectName().isEmpty());
    }
    EXPECT_EQ(texts, QStringList({QStringLiteral("Släpp bollen från höjd…"),
                                  QStringLiteral("-"),
                                  QStringLiteral("Diagram…"),
                                  QStringLiteral("Spara mätvärden…"),
                                  QStringLiteral("Kopiera mätvärden"),
                                  QStringLiteral("Rensa mätvärden"),
                                  QStringLiteral("-"),
                                  QStringLiteral("Dela uppställning…"),
                                  QStringLiteral("Öppna uppställning…"),
                                  QStringLiteral("-"),
                                  QStringLiteral("Steg framåt"),
                                  QStringLiteral("Steg bakåt"),
                                  QStringLiteral("Fortsätt härifrån"),
                                  QStringLiteral("-"),
                                  QStringLiteral("Normal"),
                                  QStringLiteral("Sakta (¼)"),
                                  QStringLiteral("Mycket sakta (1/10)"),
                                  QStringLiteral("-"),
                                  QStringLiteral("Energistaplar"),
                                  QStringLiteral("-"),
                                  QStringLiteral("Läs upp"),
                                  QStringLiteral("Sluta läsa upp"),
                                  QStringLiteral("-"),
                                  QStringLiteral("Dölj panelen"),
                                  QStringLiteral("Om Tyngdlek")}));
    const TLessonActions* a = f.lessonTools->actions();
    EXPECT_EQ(a->actDiagram->shortcut(), QKeySequence(QStringLiteral("Ctrl+G")));
    EXPECT_EQ(a->actSaveData->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
    // Owned by the window, as a later command will be.
    EXPECT_EQ(a->actAbout->parent(), &f);
    // An action that belongs to the window as well as to the menu can answer its shortcut while
    // the menu is closed.
    EXPECT_TRUE(f.actions().contains(a->actDiagram));
}

TEST_F(SceneMenuTest, ARightPressOpensItOnTheSceneOnly) {
    // Started with time paused, so the ball stays where it is placed while the points below are
    // tried.
    MainWindow& f = startStill(false);
    f.model().placeBall(240, 100);
    const int bottom = f.height() - 2; // below the panel, where the floor pieces show
    struct Case {
        const char* where;
        QPoint at;
        QWidget* hit; // the control under the pointer there
        bool opens;
    };
    // The points are worked out from the widgets' actual positions where they can be. The body
    // list is a scroll area, so the widget found under the pointer is its viewport and not the
    // list itself.
    const Case cases[] = {
        {"background", QPoint(100, 300), f.background, true},
        {"ground strip", QPoint(300, f.ground->y() + 8), f.ground, true},
        {"edge piece", QPoint(f.groundEdge->x() + 4, bottom), f.groundEdge, true},
        {"credit", inside(f.creditLine, QPoint(5, 5)), f.creditLine, true},
        {"ball", inside(f.ball, QPoint(15, 15)), f.ball, false},
        {"panel background", inside(f.panel, QPoint(5, 240)), f.panel->panelFrame, false},
        {"body list", inside(f.panel->bodyList, QPoint(20, 20)), f.panel->bodyList->viewport(),
         false},
        {"pause button", inside(f.panel->pauseButton, QPoint(10, 10)), f.panel->pauseButton, false},
        {"readout", inside(f.panel->velocityReadout, QPoint(30, 5)), f.panel->velocityReadout,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        // Confirms that the point really hits the intended widget. If the layout moves, the test
        // stops here instead of reporting a wrong answer about the menu.
        ASSERT_EQ(f.childAt(c.at), c.hit);
        EXPECT_EQ(rightPressOpensMenu(f, c.at), c.opens);
    }
    // A right press on the ball still does what it always did, and the drag it starts ends.
    EXPECT_FALSE(f.tickTimer->isActive());
    EXPECT_FALSE(f.model().dragging());
}

TEST_F(SceneMenuTest, ItsCommandsAreChosenWithTheMouse) {
    MainWindow& f = startStill();
    QTest::mousePress(&f, Qt::RightButton, {}, QPoint(100, 300));
    QTest::mouseRelease(&f, Qt::RightButton, {}, QPoint(100, 300));
    ASSERT_TRUE(menu(f)->isVisible());
    // The click is sent to the menu, so the position is in the menu's own coordinates, which is
    // what actionGeometry() returns.
    QTest::mouseClick(menu(f), Qt::LeftButton, {},
                      menu(f)->actionGeometry(f.lessonTools->actions()->actAbout).center());
    // Must stop the test on failure, since the checks below index the first message.
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].caption, QStringLiteral("Om Tyngdlek"));
    EXPECT_TRUE(dialogs.messages[0].text.contains(QStringLiteral("GPL-3.0-or-later")));
    EXPECT_TRUE(dialogs.messages[0].text.contains(QCoreApplication::applicationVersion()));
    // Where the source is, and the page's accessibility statement.
    EXPECT_TRUE(dialogs.messages[0].text.contains(QStringLiteral("\nKällkod")))
        << dialogs.messages[0].text.toStdString();
    EXPECT_TRUE(dialogs.messages[0].text.contains(QStringLiteral("\nTillgänglighetsredogörelse")));
    // Lines of a readable length: at most 70 characters and 560 px in the dialog's font.
    const QFontMetrics metrics(QApplication::font("QLabel"));
    // Both limits hold for each line separately. A line of exactly 70 characters passes the first
    // check, yet fails the second if its characters average more than 8 px, since 70 × 8 = 560.
    for (const QString& line : dialogs.messages[0].text.split(QLatin1Char('\n'))) {
        EXPECT_LE(line.size(), 70) << line.toStdString();
        EXPECT_LE(metrics.horizontalAdvance(line), 560) << line.toStdString();
    }
}

TEST_F(SceneMenuTest, ShiftF10OpensItWhateverHasFocus) {
    MainWindow& f = startStill();
    // The list type is spelled out because the pointers have different widget types, from which no
    // common element type could be deduced.
    for (QWidget* focus : std::initializer_list<QWidget*>{
             f.panel->pauseButton, f.panel->bodyList, f.panel->bounceField, f.panel->massField}) {
        SCOPED_TRACE(focus->objectName().toStdString());
        focus->setFocus();
        // Without this, a menu still open from the previous round would pass the check even if the
        // key did nothing.
        menu(f)->hide();
        key(f, Qt::Key_F10, Qt::ShiftModifier);
        EXPECT_TRUE(menu(f)->isVisible());
        menu(f)->hide();
    }
}

// What a screen reader finds in the menu opened from the keyboard: the menu in the window's
// tree (a menu its parent does not list is taken for a stale object, and its name goes
// unsaid), its first entry current, and each entry's shortcut where a reader looks for it, the
// third part of its action's key binding ("mnemonic;key path;shortcut").
TEST_F(SceneMenuTest, AReaderFindsTheMenuItsCurrentEntryAndTheShortcuts) {
    MainWindow& f = startStill();
    f.panel->massField->setFocus();
    key(f, Qt::Key_F10, Qt::ShiftModifier);
    ASSERT_TRUE(menu(f)->isVisible());
    // The interface belongs to Qt's accessibility cache, so the test doesn't delete it.
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(menu(f));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->text(QAccessible::Name), QStringLiteral("Meny"));
    QAccessibleInterface* parent = list->parent();
    ASSERT_NE(parent, nullptr);
    // The link is checked in both directions: the menu names a parent, and that parent must list
    // the menu. indexOfChild() gives -1 when it does not.
    const int index = parent->indexOfChild(list);
    ASSERT_GE(index, 0);
    EXPECT_EQ(parent->child(index), list);

    struct Case {
        QString name;
        QString binding; // as the bridge joins the key bindings
    };
    // With mnemonic and key path empty, only the two semicolons precede the shortcut, as in
    // ";;Ctrl+H". An entry without a shortcut has no bindings, which join to an empty string.
    const Case cases[] = {
        {QStringLiteral("Släpp bollen från höjd…"), QStringLiteral(";;Ctrl+H")},
        {QStringLiteral("Diagram…"), QStringLiteral(";;Ctrl+G")},
        {QStringLiteral("Spara mätvärden…"), QStringLiteral(";;Ctrl+S")},
        {QStringLiteral("Kopiera mätvärden"), QString()},
        {QStringLiteral("Läs upp"), QStringLiteral(";;Ctrl+Shift+L")},
        {QStringLiteral("Om Tyngdlek"), QString()},
    };
    // Collects every examined entry that reports focus, so the comparison after the loop fails
    // both when none is current and when more than one of them is.
    QStringList current;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        QAccessibleInterface* entry = nullptr;
        for (int i = 0; i < list->childCount(); ++i) {
            if (list->child(i)->text(QAccessible::Name) == c.name) {
                entry = list->child(i);
            }
        }
        // Stays null when no child has the wanted name, and the lines below dereference it.
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->role(), QAccessible::MenuItem);
        EXPECT_EQ(entry->parent(), list);
        if (entry->state().focused) {
            current << c.name;
        }
        QAccessibleActionInterface* action = entry->actionInterface();
        ASSERT_NE(action, nullptr);
        ASSERT_FALSE(action->actionNames().isEmpty());
        EXPECT_EQ(action->keyBindingsForAction(action->actionNames().first()).join(u';'),
                  c.binding);
    }
    EXPECT_EQ(current, QStringList{QStringLiteral("Släpp bollen från höjd…")});
    menu(f)->hide();
}

TEST_F(SceneMenuTest, TheShortcutsWorkFromTheFields) {
    MainWindow& f = startStill();
    for (TIntegerEdit* field : {f.panel->bounceField, f.panel->massField}) {
        SCOPED_TRACE(field->objectName().toStdString());
        const QString before = field->text();
        field->setFocus();
        // Emptied for each field, so the count of one belongs to this round's Ctrl+S alone.
        dialogs.saves.clear();
        key(f, Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(dialogs.saves.size(), 1u);
        key(f, Qt::Key_G, Qt::ControlModifier);
        ASSERT_NE(f.lessonTools->diagram(), nullptr);
        EXPECT_TRUE(f.lessonTools->diagram()->isVisible());
        f.lessonTools->diagram()->close();
        // The diagram took the activation when it opened. The main window must be active again
        // before the next field can receive focus and keys.
        f.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        // Unchanged text shows that neither shortcut was also typed into the field.
        EXPECT_EQ(field->text(), before);
    }
    // Closing the diagram stopped nothing.
    EXPECT_TRUE(f.tickTimer->isActive());
}

TEST_F(SceneMenuTest, TheFieldsKeepTheirOwnKeys) {
    MainWindow& f = startStill();
    struct Case {
        const char* what;
        TIntegerEdit* field;
        std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys;
        QString text;
    };
    // The rows build on each other, so their order matters. The bounce field starts at 81: End,
    // Backspace and 5 give 8, then 85, and the last row's arrow up makes it 86. The mass starts at
    // 10: Backspace, 4 and 2 give 142, and Home with Delete then removes the 1, leaving 42.
    const Case cases[] = {
        {"digits and backspace",
         f.panel->bounceField,
         {{Qt::Key_End, {}}, {Qt::Key_Backspace, {}}, {Qt::Key_5, {}}},
         QStringLiteral("85")},
        {"end and backspace",
         f.panel->massField,
         {{Qt::Key_End, {}}, {Qt::Key_Backspace, {}}, {Qt::Key_4, {}}, {Qt::Key_2, {}}},
         QStringLiteral("142")},
        {"home and delete",
         f.panel->massField,
         {{Qt::Key_Home, {}}, {Qt::Key_Delete, {}}},
         QStringLiteral("42")},
        {"arrow up", f.panel->bounceField, {{Qt::Key_Up, {}}}, QStringLiteral("86")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.field->setFocus();
        for (const auto& [k, mods] : c.keys) {
            key(f, k, mods);
        }
        EXPECT_EQ(c.field->text(), c.text);
    }
    EXPECT_EQ(state().m, 42.0L);
    // Compared exactly, so the expected value is formed as the product 86 * 0.01L; the literal
    // 0.86L could differ in the last bit.
    EXPECT_EQ(state().k, 86 * 0.01L);

    // The hidden scale question still opens from the bounce-factor field.
    f.panel->bounceField->setFocus();
    // The answer has to be queued before the key press, because the question is asked and answered
    // while that key is being handled.
    dialogs.inputAnswers = {QStringLiteral("40")};
    key(f, Qt::Key_Return, Qt::ControlModifier | Qt::AltModifier);
    ASSERT_EQ(dialogs.inputs.size(), 1u);
    EXPECT_EQ(state().ppm, 40);
    EXPECT_TRUE(dialogs.saves.empty());
    EXPECT_FALSE(menu(f)->isVisible());
    // Each change is an event of the recording.
    ticks(f, 1);
    const QString saved = QString::fromUtf8(f.lessonTools->measurements(true));
    EXPECT_TRUE(saved.contains(QStringLiteral("massa: 42 kg")));
    EXPECT_TRUE(saved.contains(QStringLiteral("studsfaktor: 86 %")));
    EXPECT_TRUE(saved.contains(QStringLiteral("skala: 40 bildpunkter per meter")));
}

// A minimised diagram comes back with Ctrl+G and with "Diagram…" from the menu: un-minimised,
// shown and active, as it was before (a maximised one stays maximised).
TEST_F(SceneMenuTest, CtrlGAndDiagramBringBackAMinimisedDiagram) {
    MainWindow& f = startStill();
    key(f, Qt::Key_G, Qt::ControlModifier);
    // The pointer is kept for all rows, so the commands are expected to bring back this same
    // window and not to make a new one.
    TDiagramWindow* diagram = f.lessonTools->diagram();
    ASSERT_NE(diagram, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(diagram));
    struct Case {
        const char* how;
        Qt::WindowStates before;
        Qt::WindowStates after;
    };
    const Case cases[] = {
        {"Ctrl+G", Qt::WindowMinimized, Qt::WindowNoState},
        {"the menu", Qt::WindowMinimized, Qt::WindowNoState},
        {"Ctrl+G", Qt::WindowMinimized | Qt::WindowMaximized, Qt::WindowMaximized},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        diagram->setWindowState(c.before);
        // The main window is made active so that it receives the command, and so that the diagram
        // being active at the end of the round is the command's doing.
        f.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        // Wrapped in QByteArray to compare the characters; == on two plain C strings would compare
        // their addresses.
        if (QByteArray(c.how) == "Ctrl+G") {
            key(f, Qt::Key_G, Qt::ControlModifier);
        } else {
            QTest::mousePress(&f, Qt::RightButton, {}, QPoint(100, 300));
            QTest::mouseRelease(&f, Qt::RightButton, {}, QPoint(100, 300));
            ASSERT_TRUE(menu(f)->isVisible());
            QTest::mouseClick(
                menu(f), Qt::LeftButton, {},
                menu(f)->actionGeometry(f.lessonTools->actions()->actDiagram).center());
        }
        // The mask leaves out other flags, such as the one for an active window. In the third row
        // minimised and maximised are both set before, and only maximised may remain.
        EXPECT_EQ(diagram->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized), c.after);
        EXPECT_TRUE(diagram->isVisible());
        EXPECT_TRUE(QTest::qWaitForWindowActive(diagram));
    }
    diagram->close();
}
