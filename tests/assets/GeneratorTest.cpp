// The committed pictures are exactly what assets/make-pictures.py draws, so anyone can
// change the drawing and regenerate them.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(Generator, RedrawsTheCommittedFilesByteForByte) {
    // The interpreter's path is fixed when the build is configured; an empty one skips the test
    // instead of failing it.
    const QString python = QStringLiteral(TYNGDLEK_PYTHON3);
    if (python.isEmpty()) {
        GTEST_SKIP() << "python3 was not found when configuring; cannot rerun the generator";
    }
    // The generator writes here, so the committed files are only read.
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    const QString assets = QStringLiteral(TYNGDLEK_ASSETS_DIR);
    QProcess run;
    run.start(python, {assets + "/make-pictures.py", "--out", out.path()});
    // Also false when the process could not start, not just after the two minutes. The exit code
    // below means something only after a normal exit, hence the order of the checks.
    ASSERT_TRUE(run.waitForFinished(120000)) << run.errorString().toStdString();
    ASSERT_EQ(run.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();

    const QStringList names = {"ground.bmp",  "edge.bmp",    "ball.bmp",    "icon-16.png",
                               "icon-32.png", "icon-48.png", "tyngdlek.ico"};
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        QFile committed(assets + "/" + name);
        QFile fresh(out.filePath(name));
        ASSERT_TRUE(committed.open(QIODevice::ReadOnly));
        ASSERT_TRUE(fresh.open(QIODevice::ReadOnly));
        // Comparing inside EXPECT_TRUE keeps a failure short; EXPECT_EQ would print the bytes of
        // both pictures.
        EXPECT_TRUE(committed.readAll() == fresh.readAll())
            << "differs from a fresh run of make-pictures.py";
    }
    // Nothing else is written.
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files).size(), names.size());
}
