// "Dela uppställning…": the link of the program's set-up as it stands, with the page's address
// asked for and kept, and its QR code as drawn on the screen read back by zbarimg.
#include "ShareWindow.h"
#include "Decoded.h"
#include "Dialogs.h"
#include "QrView.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The set-up the window tests share: the body in row 3 (Tellus/Månen, counting from 0), bounce 70
// %, mass 1 and the ball at 10 m, started and then paused. The expected links spell out these same
// values, so a change here must be made in them too.
struct Program {
    // Declared ahead of the model because members are initialised in this order and the model is
    // built from the state.
    TSimState state;
    model::ProgramModel model{state};
    Program() {
        model.setDecimalSeparator(",");
        model.applyStartSettings();
        model.chooseBody(3);
        model.setBouncePercent(70);
        model.setMass(1);
        model.placeBall(model.ballLeft(), 345); // 10 m above the ground
        // Started first and then toggled, so the set-up stands paused and its link ends in "paus".
        model.start();
        model.togglePause();
    }
};

class ShareWindowTest : public ::testing::Test {
protected:
    // An address kept by one test would otherwise turn up in the next one's link. The clearing
    // stays away from the user's own settings because main points XDG_CONFIG_HOME at a temporary
    // folder before the tests run.
    void SetUp() override {
        QSettings(QStringLiteral("Tyngdlek"), QStringLiteral("Tyngdlek")).clear();
    }
};

TEST_F(ShareWindowTest, WithoutAPageAddressTheLinkIsTheSetupAlone) {
    Program p;
    TShareWindow window(p.model);
    window.show();
    EXPECT_EQ(
        window.link(),
        QStringLiteral("kropp=Tellus/M%C3%A5nen&studsfaktor=70&massa=1&skala=20&hojd=10&paus"));
    window.findChild<QPushButton*>(QStringLiteral("btnCopyLink"))->click();
    EXPECT_EQ(QApplication::clipboard()->text(), window.link());
}

TEST_F(ShareWindowTest, ThePagesAddressIsAskedKeptAndCheckedAndTheCodeScans) {
    Program p;
    ScriptedDialogs dialogs;
    // Answers are used in order, one for each click below: the ftp address is refused with a
    // message, the https one is accepted.
    dialogs.inputAnswers = {
        QStringLiteral("ftp://skolan.example/"),
        QStringLiteral("https://skolan.example/fysik/tyngdlek/index.html?gammal#x")};
    TShareWindow window(p.model);
    window.resize(560, 720);
    window.show();
    auto* address = window.findChild<QPushButton*>(QStringLiteral("btnPageAddress"));
    address->click();
    ASSERT_EQ(dialogs.messages.size(), 1U);
    EXPECT_EQ(dialogs.messages[0].text,
              QStringLiteral("Adressen måste börja med https:// eller http://."));
    address->click();
    // The set-up replaces the typed address's own query and fragment, "?gammal#x", while
    // "index.html" stays. The kept address is still the whole text as typed.
    const QString expected = QStringLiteral(
        "https://skolan.example/fysik/tyngdlek/index.html?kropp=Tellus/M%C3%A5nen&studsfaktor=70&"
        "massa=1&skala=20&hojd=10&paus");
    EXPECT_EQ(window.link(), expected);
    EXPECT_EQ(TShareWindow::pageAddress(),
              QStringLiteral("https://skolan.example/fysik/tyngdlek/index.html?gammal#x"));

    // A new window of a later run starts from the kept address, and asks no more.
    TShareWindow later(p.model);
    later.show();
    later.askPageAddressOnce();
    // Both inputs come from the two clicks, so the later window added none.
    EXPECT_EQ(dialogs.inputs.size(), 2U);
    EXPECT_EQ(later.link(), expected);

    // The code as drawn, large: each module a whole number of pixels on white.
    auto* code = window.findChild<TQrView*>();
    ASSERT_NE(code, nullptr);
    EXPECT_GE(code->moduleSize(), 4);
    QTemporaryDir folder;
    const QString picture = folder.filePath(QStringLiteral("kod.png"));
    ASSERT_TRUE(code->grab().save(picture));
    EXPECT_EQ(QrDecoded(picture.toStdString()), expected.toStdString());
}

TEST_F(ShareWindowTest, TheAddressIsAskedOnceEvenWhenLeftEmpty) {
    Program p;
    ScriptedDialogs dialogs; // Avbryt
    TShareWindow window(p.model);
    window.show();
    window.askPageAddressOnce();
    // The cancelled first question counts as asked, so this call opens no second one.
    window.askPageAddressOnce();
    EXPECT_EQ(dialogs.inputs.size(), 1U);
    EXPECT_FALSE(window.link().startsWith(QStringLiteral("http")));
}

TEST_F(ShareWindowTest, ASavedSetupIsReadBackAsItsLink) {
    Program p;
    QTemporaryDir folder;
    ScriptedDialogs dialogs;
    const QString path = folder.filePath(QStringLiteral("lektion.txt"));
    dialogs.saveAnswers = {{path, 0}};
    TShareWindow window(p.model);
    window.show();
    window.findChild<QPushButton*>(QStringLiteral("btnSaveSetup"))->click();
    QString error;
    EXPECT_EQ(ReadSetupFile(path, &error), window.link());
    EXPECT_TRUE(error.isEmpty());

    EXPECT_TRUE(ReadSetupFile(folder.filePath(QStringLiteral("saknas.txt")), &error).isEmpty());
    EXPECT_TRUE(error.startsWith(QStringLiteral("Uppställningen ")));
    // 70000 bytes is just above the limit of 64 kB (65536 bytes).
    QFile big(folder.filePath(QStringLiteral("stor.txt")));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    big.write(QByteArray(70000, 'x'));
    // Closing writes out what is still buffered, so the file has its full size when it is read by
    // name.
    big.close();
    EXPECT_TRUE(ReadSetupFile(big.fileName(), &error).isEmpty());
    EXPECT_TRUE(error.endsWith(QStringLiteral("ingen uppställning: filen är större än 64 kB.")));
}

} // namespace
