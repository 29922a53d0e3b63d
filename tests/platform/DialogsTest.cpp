// The real message boxes, answered with real keys, mouse clicks and the window system's close
// request while they are open.
#include "Dialogs.h"
#include "Translations.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs `user` once the modal box is open, from inside its event loop; gives up after 5 s.
void whenOpen(const std::function<void(QWidget* box)>& user) {
    auto* timer = new QTimer;
    timer->setInterval(10);
    auto* waited = new int(0);
    QObject::connect(timer, &QTimer::timeout, [timer, waited, user] {
        QWidget* box = QApplication::activeModalWidget();
        if ((box == nullptr || !box->isVisible()) && ++*waited < 500) {
            return;
        }
        timer->stop();
        timer->deleteLater();
        delete waited;
        if (box != nullptr) {
            user(box);
        }
    });
    timer->start();
}

// What the window system sends when the title bar's close button (or Alt+F4) is used.
void closeFromTheTitleBar(QWidget* box) {
    QCloseEvent close;
    QCoreApplication::sendEvent(box->windowHandle(), &close);
}

QPushButton* buttonNamed(QWidget* box, const QString& text) {
    for (QPushButton* button : box->findChildren<QPushButton*>()) {
        if (button->text() == text) {
            return button;
        }
    }
    return nullptr;
}

QLabel* labelWith(QWidget* box, const QString& text) {
    for (QLabel* label : box->findChildren<QLabel*>()) {
        if (label->text() == text) {
            return label;
        }
    }
    return nullptr;
}

enum class Answer { ClickJa, ClickNej, Return, TabReturn };

struct QuestionCase {
    const char* name;
    Answer answer;
    TMsgResult result;
};

class QuestionTest : public ::testing::TestWithParam<QuestionCase> {};

} // namespace

// The Yes/No question has no cancel: Escape and the title bar's close button leave it open,
// and only "Ja" or "Nej" ends it.
TEST_P(QuestionTest, OnlyJaOrNejEndsIt) {
    QtDialogs dialogs;
    bool openAfterEscapeAndClose = false;
    whenOpen([&](QWidget* box) {
        QTest::keyClick(box->windowHandle(), Qt::Key_Escape);
        closeFromTheTitleBar(box);
        QApplication::processEvents();
        openAfterEscapeAndClose = box->isVisible();
        switch (GetParam().answer) {
        case Answer::ClickJa:
            QTest::mouseClick(buttonNamed(box, QStringLiteral("Ja")), Qt::LeftButton);
            break;
        case Answer::ClickNej:
            QTest::mouseClick(buttonNamed(box, QStringLiteral("Nej")), Qt::LeftButton);
            break;
        case Answer::Return: // "Ja" is the default button
            QTest::keyClick(box->windowHandle(), Qt::Key_Return);
            break;
        case Answer::TabReturn:
            buttonNamed(box, QStringLiteral("Ja"))->setFocus();
            QTest::keyClick(box->windowHandle(), Qt::Key_Tab);
            QTest::keyClick(box->windowHandle(), Qt::Key_Return);
            break;
        }
        // Should the box still be open, end the test's wait for it.
        QTimer::singleShot(2000, box, [box] {
            if (box->isVisible()) {
                QTest::mouseClick(buttonNamed(box, QStringLiteral("Ja")), Qt::LeftButton);
            }
        });
    });
    const TMsgResult result =
        dialogs.message(QStringLiteral("Skall helskärmsläge inträdas?"), QStringLiteral("Tyngdlek"),
                        TMsgButtons::YesNo, TMsgIcon::None);
    EXPECT_TRUE(openAfterEscapeAndClose);
    EXPECT_EQ(result, GetParam().result);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, QuestionTest,
    ::testing::Values(QuestionCase{"ClickJa", Answer::ClickJa, TMsgResult::Yes},
                      QuestionCase{"ClickNej", Answer::ClickNej, TMsgResult::No},
                      QuestionCase{"Return", Answer::Return, TMsgResult::Yes},
                      QuestionCase{"TabReturn", Answer::TabReturn, TMsgResult::No}),
    [](const auto& info) { return std::string(info.param.name); });

// A message box with OK alone ends with Escape and with its close button as with OK.
TEST(MessageBoxTest, AnOkBoxEndsWithEscapeOrItsCloseButton) {
    QtDialogs dialogs;
    for (const bool escape : {true, false}) {
        bool ended = false;
        whenOpen([&](QWidget* box) {
            if (escape) {
                QTest::keyClick(box->windowHandle(), Qt::Key_Escape);
            } else {
                closeFromTheTitleBar(box);
            }
            QApplication::processEvents();
            ended = !box->isVisible();
            if (!ended) {
                QTest::mouseClick(buttonNamed(box, QStringLiteral("OK")), Qt::LeftButton);
            }
        });
        EXPECT_EQ(dialogs.message(QStringLiteral("Orimligt värde."), QStringLiteral("Tyngdlek"),
                                  TMsgButtons::Ok, TMsgIcon::None),
                  TMsgResult::Ok);
        EXPECT_TRUE(ended) << (escape ? "Escape" : "close button");
    }
}

// Neither the question nor a message box offers to minimise or maximise itself; only a box
// that may be closed has a close button.
TEST(MessageBoxTest, TheFrameHasNoMinimiseOrMaximiseButton) {
    QtDialogs dialogs;
    for (const TMsgButtons buttons : {TMsgButtons::Ok, TMsgButtons::YesNo}) {
        Qt::WindowFlags flags;
        whenOpen([&](QWidget* box) {
            flags = box->windowHandle()->flags();
            QTest::keyClick(box->windowHandle(), Qt::Key_Return);
        });
        dialogs.message(QStringLiteral("Text"), QStringLiteral("Tyngdlek"), buttons,
                        TMsgIcon::Error);
        const bool ok = buttons == TMsgButtons::Ok;
        // Without CustomizeWindowHint the window system adds its default buttons.
        EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint)) << ok;
        EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint)) << ok;
        EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint)) << ok;
        EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint)) << ok;
        EXPECT_EQ(flags.testFlag(Qt::WindowCloseButtonHint), ok) << ok;
    }
}

namespace {

struct LayoutCase {
    const char* name;
    QString text;
    bool oneLine;
};

class MessageLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

} // namespace

// A message that fits in three quarters of the screen's width stands on one line; a longer one
// is broken between its words and keeps within that width.
TEST_P(MessageLayoutTest, OneLineWhenItFits) {
    QtDialogs dialogs;
    const QString text = GetParam().text;
    QRect labelRect;
    int lineHeight = 0;
    int textWidth = 0;
    whenOpen([&](QWidget* box) {
        QLabel* label = labelWith(box, text);
        if (label != nullptr) {
            labelRect = label->geometry();
            lineHeight = label->fontMetrics().height();
            textWidth = label->fontMetrics().horizontalAdvance(text);
        }
        QTest::keyClick(box->windowHandle(), Qt::Key_Return);
    });
    dialogs.message(text, QStringLiteral("Tyngdlek"), TMsgButtons::Ok, TMsgIcon::None);
    ASSERT_GT(lineHeight, 0) << "no label with the text";
    const int limit = QGuiApplication::primaryScreen()->availableGeometry().width() * 3 / 4;
    EXPECT_LE(labelRect.width(), limit);
    if (GetParam().oneLine) {
        EXPECT_LT(labelRect.height(), 2 * lineHeight);
        EXPECT_GE(labelRect.width(), textWidth);
    } else {
        EXPECT_GE(labelRect.height(), 2 * lineHeight);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, MessageLayoutTest,
    ::testing::Values(
        LayoutCase{"ScaleRefusal",
                   QStringLiteral("Orimligt värde. Skalan måste vara mellan 1 och 100000 "
                                  "bildpunkter per meter."),
                   true},
        LayoutCase{"Short", QStringLiteral("Bitmap image is not valid."), true},
        LayoutCase{"TooLongForOneLine",
                   QStringLiteral("Orimligt värde. Skalan måste vara mellan 1 och 100000 "
                                  "bildpunkter per meter. ")
                       .repeated(4),
                   false}),
    [](const auto& info) { return std::string(info.param.name); });

namespace {

// Every text a widget of the dialog shows: labels, buttons, the places beside the files and
// the type column of the file list.
QStringList shownTexts(QWidget* dialog) {
    QStringList texts;
    for (const QLabel* label : dialog->findChildren<QLabel*>()) {
        texts << label->text();
    }
    for (const QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
        texts << button->text();
    }
    for (const QAbstractItemView* view : dialog->findChildren<QAbstractItemView*>()) {
        const QAbstractItemModel* model = view->model();
        for (int r = 0; r < model->rowCount(view->rootIndex()); ++r) {
            for (int c = 0; c < model->columnCount(view->rootIndex()); ++c) {
                texts << model->index(r, c, view->rootIndex()).data().toString();
            }
        }
    }
    return texts;
}

} // namespace

// The save question speaks Swedish where Qt's own Swedish catalogue lacks the texts of this
// Qt version: the folder field, the cancel button, the computer among the places and the type
// of a folder.
TEST(SaveQuestionTest, ItsTextsAreSwedish) {
    ASSERT_TRUE(InstallSwedishQtTexts(*QCoreApplication::instance()));
    QTemporaryDir folder;
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("Mätningar")));
    QStringList texts;
    whenOpen([&texts](QWidget* dialog) {
        QTest::qWait(300); // the file list is filled in the background
        texts = shownTexts(dialog);
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    QtDialogs dialogs;
    const TSaveAnswer answer = dialogs.SaveFile(
        QStringLiteral("Spara mätvärden"), QDir(folder.path()).filePath(QStringLiteral("fall.csv")),
        {QStringLiteral("CSV (*.csv)")});
    EXPECT_TRUE(answer.path.isEmpty());
    for (const char* swedish : {"Leta i:", "Avbryt", "Dator", "Mapp", "Fil&namn:", "&Spara"}) {
        EXPECT_TRUE(texts.contains(QString::fromUtf8(swedish))) << swedish;
    }
    for (const char* english : {"Look in:", "Cancel", "Computer", "Folder"}) {
        EXPECT_FALSE(texts.contains(QString::fromUtf8(english))) << english;
    }
}

// Saving under the name of an existing file, the save question asks before replacing it, in
// Swedish: "Ja" (J) replaces, "Nej" goes back to the question.
TEST(SaveQuestionTest, ItsQuestionBeforeReplacingIsSwedish) {
    ASSERT_TRUE(InstallSwedishQtTexts(*QCoreApplication::instance()));
    QTemporaryDir folder;
    const QString existing = QDir(folder.path()).filePath(QStringLiteral("fall.csv"));
    {
        QFile file(existing);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QStringList buttons;
    // The question inside the save question, once it is open: its buttons read, then J.
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible() || !buttons.isEmpty()) {
            return;
        }
        for (const QAbstractButton* button : box->buttons()) {
            buttons << button->text();
        }
        QTest::keyClick(box, Qt::Key_J);
    });
    watch.start();
    whenOpen([](QWidget* dialog) {
        QTest::qWait(300);
        QTest::keyClick(dialog, Qt::Key_Return); // the suggested name, fall.csv
    });
    // Never left open if J does nothing.
    QTimer giveUp;
    giveUp.setInterval(3000);
    QObject::connect(&giveUp, &QTimer::timeout, [] {
        if (QWidget* open = QApplication::activeModalWidget()) {
            QTest::keyClick(open, Qt::Key_Escape);
        }
    });
    giveUp.start();
    QtDialogs dialogs;
    const TSaveAnswer answer = dialogs.SaveFile(QStringLiteral("Spara mätvärden"), existing,
                                                {QStringLiteral("CSV (*.csv)")});
    EXPECT_EQ(buttons, QStringList({QStringLiteral("&Ja"), QStringLiteral("&Nej")}));
    EXPECT_EQ(answer.path, existing);
}
