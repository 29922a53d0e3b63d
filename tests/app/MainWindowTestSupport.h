// A started main window for tests: its own simulation state, scripted dialogs answering the
// full-screen question, and a background directory of the test's own.
#pragma once

// Mouse events from the tests take the real road: through the window, which hands them to
// the topmost widget under the pointer or to the one holding the mouse.
#define QTEST_QPA_MOUSE_HANDLING

#include "Application.h"
#include "CaptionGroup.h"
#include "Dialogs.h"
#include "MainWindow.h"
#include "ReadoutLabel.h"
#include "SidePanel.h"
#include "Speaker.h"

#include "IntegerEdit.h"
#include "Simulation.h"
#include "StdControls.h"
#include <QLabel>
#include <QPushButton>

#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(backgrounds.isValid()); }

    void TearDown() override {
        if (mainWindow) {
            mainWindow->tickTimer->stop();
        }
        mainWindow.reset();
    }

    // Creates the window and runs its creation step as the program does, answering the
    // full-screen question with `answer`.
    MainWindow& start(TMsgResult answer = TMsgResult::No, bool show = true) {
        dialogs.messageAnswers = {answer};
        mainWindow = std::make_unique<MainWindow>();
        mainWindow->setBackgroundDirectory(backgrounds.path());
        RunGuarded(mainWindow.get(), [this] { mainWindow->startUp(); });
        if (show) {
            mainWindow->show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(mainWindow.get()));
        }
        return *mainWindow;
    }

    // Starts the window held still: the timer keeps the state asked for (running or paused)
    // but ticks only when the test runs a tick, from before the window is first shown.
    MainWindow& startStill(bool running) {
        MainWindow& f = start(TMsgResult::No, false);
        f.tickTimer->setInterval(24 * 3600 * 1000);
        f.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&f));
        if (!running) {
            f.togglePause();
        }
        return f;
    }

    // The simulation state of the started window.
    TSimState& state() { return mainWindow->simState(); }

    // Keeps the timer from ticking on its own, whether the program runs or not: the test ticks
    // with onTick().
    static void holdTimer(MainWindow& f) { f.tickTimer->setInterval(24 * 3600 * 1000); }

    // Writes a picture of one colour as a background file.
    void writeBackground(const QString& name, QColor color, QSize size = {40, 30}) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(color);
        ASSERT_TRUE(image.save(backgrounds.filePath(name), "BMP"));
    }

    void writeFile(const QString& name, const QByteArray& bytes) {
        QFile file(backgrounds.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // The window-relative centre of a child widget.
    static QPoint centreOf(const QWidget* child) {
        return child->mapTo(child->window(), child->rect().center());
    }

    ScriptedDialogs dialogs;
    // The window's tests reach no speech server of the user's, which a stray "Läs upp" would
    // start and wait for; the read-aloud tests put their own speakers in place of this one.
    struct NoSpeech final : TSpeaker {
        NoSpeech() : before(SetSpeaker(this)) {}
        ~NoSpeech() override { SetSpeaker(before); }
        NoSpeech(const NoSpeech&) = delete;
        NoSpeech& operator=(const NoSpeech&) = delete;
        bool hasSwedishVoice() override { return false; }
        void say(const QString&) override {}
        void stop() override {}
        TSpeaker* before;
    } noSpeech;
    QTemporaryDir backgrounds;
    std::unique_ptr<MainWindow> mainWindow;
};
