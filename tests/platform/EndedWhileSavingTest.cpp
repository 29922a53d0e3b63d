// A program ended by SIGTERM, SIGINT or SIGHUP in the middle of a save: what the save made is
// gone, and a file being written in place is finished first. Each case runs in a child process
// of its own, which the real signal ends.
#include "EndedWhileSaving.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#ifdef Q_OS_UNIX
#include <csignal>
#include <functional>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// Runs `child` in a forked process and returns its wait status.
int inChild(const std::function<void()>& child) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        child();
        ::_exit(0); // the signal did not end it
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(bytes);
    }
}

TEST(EndedWhileSaving, TheSavesFolderAndFileGoAndTheProgramEndsByTheSignal) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        const QTemporaryDir root;
        ASSERT_TRUE(root.isValid());
        const QString folder = root.filePath(QStringLiteral("Tyngdlek-arbete"));
        const QString file = folder + QStringLiteral("/arbetsbok.xlsx");
        const QString other = root.filePath(QStringLiteral("annan.txt")); // not the save's
        writeFile(other, "kvar");
        const int status = inChild([&] {
            QDir().mkpath(folder);
            const TRemovedIfEnded folderGoes(folder);
            const TRemovedIfEnded fileGoes(file);
            writeFile(file, "halv");
            ::raise(signal);
        });
        ASSERT_TRUE(WIFSIGNALED(status)) << status;
        EXPECT_EQ(WTERMSIG(status), signal);
        EXPECT_FALSE(QFileInfo::exists(file));
        EXPECT_FALSE(QFileInfo::exists(folder));
        EXPECT_TRUE(QFileInfo::exists(other));
    }
}

TEST(EndedWhileSaving, WhatWasDoneBeforeIsNotRemoved) {
    const QTemporaryDir root;
    const QString saved = root.filePath(QStringLiteral("sparad.xlsx"));
    const int status = inChild([&] {
        {
            const TRemovedIfEnded done(saved);
            writeFile(saved, "hel");
        } // the save finished: the file is the user's
        ::raise(SIGTERM);
    });
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_TRUE(QFileInfo::exists(saved));
}

// The signal that comes while a file is written in place ends the program once it is written.
TEST(EndedWhileSaving, WritingInPlaceIsFinishedFirst) {
    const QTemporaryDir root;
    const QString target = root.filePath(QStringLiteral("lektion.csv"));
    const int status = inChild([&] {
        const TEndingWaits whole;
        ::raise(SIGTERM);
        writeFile(target, "tick,t\r\n"); // goes on after the signal came
    });
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("tick,t\r\n"));
}

// A signal the program's starter set to be ignored (nohup) stays ignored.
TEST(EndedWhileSaving, AnIgnoredSignalStaysIgnored) {
    const QTemporaryDir root;
    const QString file = root.filePath(QStringLiteral("arbetsbok.xlsx"));
    const int status = inChild([&] {
        std::signal(SIGHUP, SIG_IGN);
        const TRemovedIfEnded fileGoes(file);
        writeFile(file, "halv");
        ::raise(SIGHUP);
        writeFile(file, "hel");
    });
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_TRUE(QFileInfo::exists(file));
}

} // namespace
#endif
