/*
 * Checks that errors thrown in event handlers, slots and guarded work end as one message each,
 * that scripted dialogs replay their answers, and that Qt's own texts turn Swedish. A
 * ScriptedDialogs object answers and records what goes through Dialogs(), so each test creates it
 * before anything that may report. The tests need an existing application object, since events are
 * sent through it.
 */
#include "Application.h"
#include "Dialogs.h"
#include "StdControls.h"
#include "Translations.h"

#include <QMouseEvent>
#include <QTimer>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Throws for QEvent::User alone; other events keep their normal handling.
class Throwing : public QObject {
protected:
    bool event(QEvent* e) override {
        if (e->type() == QEvent::User) {
            throw std::runtime_error("Något gick fel");
        }
        return QObject::event(e);
    }
};

} // namespace

// An error that escapes a handler is shown once as the error report; the program goes on.
TEST(ErrorReportTest, AnErrorEscapingAHandlerIsReportedAndSwallowed) {
    ScriptedDialogs dialogs;
    Throwing receiver;
    QEvent event(QEvent::User);
    // sendEvent delivers at once, so the error must be caught on the way back and the message is
    // already recorded when the call returns.
    EXPECT_NO_THROW(QCoreApplication::sendEvent(&receiver, &event));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    // The report adds a full stop that the thrown text lacks.
    EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("Något gick fel."));
    EXPECT_EQ(dialogs.messages[0].caption, QStringLiteral("Tyngdlek"));
    EXPECT_EQ(dialogs.messages[0].buttons, TMsgButtons::Ok);
    EXPECT_EQ(dialogs.messages[0].icon, TMsgIcon::Error);
}

TEST(ErrorReportTest, ErrorsFromSlotsOfTimersAndWidgetsReachTheReport) {
    ScriptedDialogs dialogs;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [] { throw std::runtime_error("Tiden tog slut"); });
    // A zero timer fires only when events are processed. Being single-shot, it cannot throw again
    // in the second pass and upset the count of two.
    timer.start(0);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();

    TImage image;
    image.resize(10, 10);
    QObject::connect(&image, &TImage::mouseDown,
                     [] { throw std::runtime_error("Bollen släpptes"); });
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&image, &press);

    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("Tiden tog slut."));
    EXPECT_EQ(dialogs.messages[1].text, QStringLiteral("Bollen släpptes."));
}

TEST(ErrorReportTest, RunGuardedReportsAndStopsTheWork) {
    ScriptedDialogs dialogs;
    QObject context;
    bool after = false;
    RunGuarded(&context, [&after] {
        throw std::runtime_error("Bitmap image is not valid");
        after = true; // never reached
    });
    EXPECT_FALSE(after);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("Bitmap image is not valid."));

    // Work that doesn't throw runs exactly once and leaves the message count at the 1 from above.
    int runs = 0;
    RunGuarded(&context, [&runs] { ++runs; });
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(dialogs.messages.size(), 1u);
}

TEST(ScriptedDialogsTest, AnswersInOrderThenLikeCancel) {
    ScriptedDialogs dialogs;
    dialogs.messageAnswers = {TMsgResult::Yes};
    dialogs.inputAnswers = {QStringLiteral("40")};
    EXPECT_EQ(Dialogs().message("a", "T", TMsgButtons::YesNo, TMsgIcon::None), TMsgResult::Yes);
    // The only scripted answer is used up, so a Yes/No question now gives No. In the same way the
    // second getText gives nullopt, not its suggested "20".
    EXPECT_EQ(Dialogs().message("b", "T", TMsgButtons::YesNo, TMsgIcon::None), TMsgResult::No);
    EXPECT_EQ(Dialogs().getText("T", "p", "20"), QStringLiteral("40"));
    EXPECT_EQ(Dialogs().getText("T", "p", "20"), std::nullopt);
    // The answer is cut at the input box's length, as the real box would.
    dialogs.inputAnswers = {QString(300, QLatin1Char('7'))};
    // value_or turns a missing answer into length 0, so the test fails instead of reading an empty
    // optional.
    EXPECT_EQ(Dialogs().getText("T", "p", "20").value_or(QString()).size(),
              QtDialogs::InputMaxLength);
}

TEST(TranslationsTest, QtsOwnTextsBecomeSwedish) {
    // Without the catalogue, translate() would hand back the English source text.
    ASSERT_TRUE(InstallSwedishQtTexts(*QCoreApplication::instance()))
        << "Qt's Swedish translations (qt6-translations-l10n) are not installed";
    EXPECT_EQ(QCoreApplication::translate("QLineEdit", "Select All"),
              QStringLiteral("Markera alla"));
}
