/*
 * Checks that WriteWholeFile and WriteWholeFileFrom either put all the bytes under the name or
 * leave what stood there, and that they report through the returned text, which is empty on
 * success. The fixture gives each test a temporary folder of its own, and listing that folder
 * afterwards shows whether a helper file was left behind. The cases go from plain files to targets
 * that must not be replaced: a folder, a file in a locked folder, a device and a named pipe. The
 * Linux cases also need file permissions and special files set up through system calls.
 */
#include "WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#ifdef __linux__
#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <thread>

#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// A file that cannot be opened gives the same empty result as an empty file, so comparisons here
// expect non-empty contents.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failed ASSERT leaves just this helper, not the calling test.
void writeRaw(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

#ifdef __linux__
// While alive, file access is checked as for an ordinary user even when the tests run as root,
// who could otherwise write into any folder.
class OrdinaryUserFiles {
public:
    // setfsuid changes the user for file checks in the calling thread alone. The effective user
    // stays root, which is what lets the destructor switch back.
    OrdinaryUserFiles() : m_wasRoot(geteuid() == 0) {
        if (m_wasRoot) {
            setfsuid(65534);
        }
    }
    ~OrdinaryUserFiles() {
        if (m_wasRoot) {
            setfsuid(0);
        }
    }
    // A copy's destructor would give root's access back while the first object still lives.
    OrdinaryUserFiles(const OrdinaryUserFiles&) = delete;
    OrdinaryUserFiles& operator=(const OrdinaryUserFiles&) = delete;

private:
    bool m_wasRoot;
};
#endif

} // namespace

class WholeFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running.
        ASSERT_TRUE(dir.isValid());
        // Readable and searchable for the ordinary user of the read-only case.
        ASSERT_TRUE(QFile::setPermissions(
            dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                            QFileDevice::ReadOther | QFileDevice::ExeOther));
    }
    QString path(const QString& name) const { return dir.filePath(name); }
    // Hidden brings in helper files with a leading dot, and System brings in special files such as
    // the pipe of a later test.
    QStringList entries() const {
        return QDir(dir.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System);
    }

    QTemporaryDir dir;
};

TEST_F(WholeFileTest, WritesANewFileAndReplacesAnOldOneWhole) {
    EXPECT_EQ(WriteWholeFile(path("a.csv"), "tick,t\n1,0.0\n"), QString());
    EXPECT_EQ(readAll(path("a.csv")), QByteArray("tick,t\n1,0.0\n"));
    // The new contents are shorter than the old, so any old tail left in place would show.
    EXPECT_EQ(WriteWholeFile(path("a.csv"), "x"), QString());
    EXPECT_EQ(readAll(path("a.csv")), QByteArray("x"));
    EXPECT_EQ(entries(), QStringList{QStringLiteral("a.csv")});
}

// A file made elsewhere (a workbook) copied in place a piece at a time: every byte, across the
// pieces' edges, from where the source stands; an existing file replaced only when done.
TEST_F(WholeFileTest, AMadeFileIsCopiedWholeInPieces) {
    QByteArray made(5 * (1 << 19) + 7, Qt::Uninitialized); // two and a half pieces
    for (qsizetype i = 0; i < made.size(); ++i) {
        // Neighbouring bytes differ, as the value before the cast grows by 989 or 990 each step: a
        // lost or doubled byte shifts the rest and shows.
        made[i] = static_cast<char>((i * 7919) >> 3);
    }
    writeRaw(path("made.bin"), made);
    writeRaw(path("lektion.xlsx"), "old");
    QFile source(path("made.bin"));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    EXPECT_EQ(WriteWholeFileFrom(path("lektion.xlsx"), source), QString());
    EXPECT_EQ(readAll(path("lektion.xlsx")), made);
    // The first copy left the source at its end. From 3, the copy must lack exactly the first
    // three bytes.
    ASSERT_TRUE(source.seek(3));
    EXPECT_EQ(WriteWholeFileFrom(path("rest.xlsx"), source), QString());
    EXPECT_EQ(readAll(path("rest.xlsx")), made.mid(3));
    if (QFileInfo::exists(QStringLiteral("/dev/full"))) {
        ASSERT_TRUE(source.seek(0));
        const QString error = WriteWholeFileFrom(QStringLiteral("/dev/full"), source);
        EXPECT_TRUE(error.contains(QStringLiteral("full"))) << error.toStdString();
    }
}

TEST_F(WholeFileTest, AFolderWithThatNameIsLeftAsItIs) {
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("data.csv")));
    const QString error = WriteWholeFile(path("data.csv"), "1,2\n");
    EXPECT_TRUE(error.contains(QStringLiteral("mapp"))) << error.toStdString();
    EXPECT_TRUE(QFileInfo(path("data.csv")).isDir());
    EXPECT_EQ(entries(), QStringList{QStringLiteral("data.csv")});
}

#ifdef __linux__
TEST_F(WholeFileTest, AReadOnlyFolderKeepsItsOldFileAndGetsNoLeftovers) {
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("locked")));
    const QString target = path("locked/data.csv");
    writeRaw(target, "old contents\n");
    // Without write permission on the folder, no entry can be made, renamed or removed in it.
    ASSERT_EQ(::chmod(QFile::encodeName(path("locked")).constData(), 0555), 0);
    QString error;
    {
        // The scope ends before the folder is unlocked, so root's access is back by then.
        OrdinaryUserFiles user;
        error = WriteWholeFile(target, "new contents\n");
    }
    ::chmod(QFile::encodeName(path("locked")).constData(), 0755);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(readAll(target), QByteArray("old contents\n"));
    EXPECT_EQ(QDir(path("locked")).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("data.csv")});
}

TEST_F(WholeFileTest, AFullDiskIsReportedAndTheDeviceStaysADevice) {
    if (!QFileInfo::exists(QStringLiteral("/dev/full"))) {
        GTEST_SKIP() << "no /dev/full on this machine";
    }
    const QString error = WriteWholeFile(QStringLiteral("/dev/full"), QByteArray(70000, 'x'));
    EXPECT_TRUE(error.contains(QStringLiteral("full"))) << error.toStdString();
    struct stat info {};
    ASSERT_EQ(::stat("/dev/full", &info), 0);
    // Replacing the name by a finished helper file would have turned the device into a regular
    // file.
    EXPECT_TRUE(S_ISCHR(info.st_mode));
}

// A named pipe holds a writer until someone reads it. The name is refused at once, without
// waiting; a reader started after a while frees a writer that waits anyway, so the test ends
// either way and sees whether any bytes went into the pipe.
TEST_F(WholeFileTest, ANamedPipeIsRefusedWithoutWaitingForAReader) {
    const QString pipe = path(QStringLiteral("rör.csv"));
    const QByteArray name = QFile::encodeName(pipe);
    ASSERT_EQ(::mkfifo(name.constData(), 0644), 0);
    std::atomic<bool> written{false};
    QByteArray read;
    std::thread reader([&] {
        // Waits up to 50 times 100 ms, about five seconds, before stepping in as reader.
        for (int waited = 0; waited < 50 && !written; ++waited) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        if (written) {
            return;
        }
        // Opening the read end releases a writer blocked in its own open; reading then goes on
        // until the writer closes.
        const int fd = ::open(name.constData(), O_RDONLY);
        char buffer[4096];
        for (ssize_t n; fd >= 0 && (n = ::read(fd, buffer, sizeof buffer)) > 0;) {
            read.append(buffer, n);
        }
        if (fd >= 0) {
            ::close(fd);
        }
    });
    const QString error = WriteWholeFile(pipe, "tick,t\n1,0.0\n");
    // Must come before the join: a reader that missed it would open a pipe with no writer and
    // block for good. After the join, the bytes read can be examined without a race.
    written = true;
    reader.join();
    EXPECT_TRUE(error.contains(QStringLiteral("namngiven pipe"))) << error.toStdString();
    EXPECT_TRUE(read.isEmpty()) << read.toStdString();
    struct stat info {};
    ASSERT_EQ(::stat(name.constData(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    EXPECT_EQ(entries(), QStringList{QStringLiteral("rör.csv")});
}
#endif

TEST_F(WholeFileTest, AMissingFolderIsNamed) {
    const QString error = WriteWholeFile(path("nowhere/data.csv"), "1\n");
    EXPECT_FALSE(error.isEmpty());
    // The missing folder must not be created on the way to the error.
    EXPECT_FALSE(QFileInfo::exists(path("nowhere")));
}
