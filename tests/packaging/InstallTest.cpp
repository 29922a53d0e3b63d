// What `cmake --install` and the Debian package put on a machine: the desktop entry, the
// icon in three sizes, the AppStream metadata and, once it is built, the program.
#include "QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <iostream>
#include <map>

namespace {

// Runs the packaging tools as outside processes and inspects what they leave behind. One test
// installs into a temporary prefix and compares the result with the source tree, two build a
// Debian package and examine it with dpkg-deb and lintian, and the last reads the licence
// statements straight from the sources. The install and package tests share the lists of expected
// paths, which are kept relative so that the same entry can be looked up under a prefix or under
// ./usr/. An existing build directory is needed, because its paths and version come in as
// TYNGDLEK_ macros.
const QString AppId = QStringLiteral("se.tyngdlek.Tyngdlek");
// Checks on the program itself hang on this, so the data files can still be tested in a build that
// makes no executable.
constexpr bool HasExecutable = TYNGDLEK_HAS_EXECUTABLE != 0;

// The exit code stays -1 when the tool did not start, crashed or ran out of time, so a test for 0
// covers those cases too; err then holds the reason.
struct ToolRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Blocks until the tool ends, for at most 240000 ms, which is four minutes. The output is read
// after that, and stdout and stderr are kept apart so that callers can parse the one and print the
// other.
ToolRun RunTool(const QString& program, const QStringList& args, const QString& workDir = {}) {
    QProcess p;
    if (!workDir.isEmpty()) {
        p.setWorkingDirectory(workDir);
    }
    p.start(program, args);
    ToolRun r;
    if (!p.waitForFinished(240000) || p.exitStatus() != QProcess::NormalExit) {
        r.err = program + ": " + p.errorString();
        return r;
    }
    r.exitCode = p.exitCode();
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// A file that cannot be opened reads as empty, just like an empty one. Where that difference
// matters the caller has to check for existence or emptiness itself.
QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Keys of the [Desktop Entry] group.
std::map<QString, QString> DesktopEntry(const QByteArray& text) {
    std::map<QString, QString> keys;
    bool inEntry = false;
    for (const QString& line : QString::fromUtf8(text).split('\n')) {
        // Every group header switches the flag on or off, so keys of a later group cannot
        // overwrite those of the main entry.
        if (line.startsWith('[')) {
            inEntry = line.trimmed() == "[Desktop Entry]";
        } else if (inEntry && line.contains('=') && !line.startsWith('#')) {
            // Splits at the first equals sign, so a value may hold more of them: "Exec=env A=1 x"
            // gives the key "Exec" and the value "env A=1 x".
            const qsizetype eq = line.indexOf('=');
            keys[line.left(eq).trimmed()] = line.mid(eq + 1).trimmed();
        }
    }
    return keys;
}

struct Metainfo {
    QString id;
    QString launchable;
    QString release;
};

// Walks the XML as a stream. Malformed input ends the loop as well, since atEnd() turns true on an
// error; fields not reached by then stay empty and fail the comparison in the test.
Metainfo ReadMetainfo(const QByteArray& text) {
    Metainfo m;
    QXmlStreamReader xml(text);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) {
            continue;
        }
        if (xml.name() == u"id") {
            m.id = xml.readElementText();
        } else if (xml.name() == u"launchable") {
            m.launchable = xml.readElementText();
        } else if (xml.name() == u"release") {
            // The version is an attribute of the element, not its text as with the two above.
            m.release = xml.attributes().value("version").toString();
        }
    }
    return m;
}

// Installed path (relative to the prefix) and the file it must be a copy of.
struct DataFile {
    QString installed;
    QString source;
};

std::vector<DataFile> DataFiles() {
    const QString share = QStringLiteral(TYNGDLEK_DATADIR);
    const QString src = QStringLiteral(TYNGDLEK_SOURCE_DIR);
    // The order counts: the install test fetches the desktop entry as element 0 and the metainfo
    // as element 1. Add new files after these two.
    std::vector<DataFile> files = {
        {share + "/applications/" + AppId + ".desktop",
         src + "/packaging/linux/" + AppId + ".desktop"},
        {share + "/metainfo/" + AppId + ".metainfo.xml",
         src + "/packaging/linux/" + AppId + ".metainfo.xml"},
    };
    // Debian's place for the licence of a package.
    files.push_back({share + "/doc/tyngdlek/copyright", src + "/packaging/linux/copyright"});
    // Size 32, for example, expects icons/hicolor/32x32/apps/ to hold a copy of
    // assets/icon-32.png.
    for (const int size : {16, 32, 48}) {
        const QString dim = QString::number(size);
        files.push_back({share + "/icons/hicolor/" + dim + "x" + dim + "/apps/" + AppId + ".png",
                         src + "/assets/icon-" + dim + ".png"});
    }
    return files;
}

// The installed manual pages, relative to the prefix.
QStringList ManPages() {
    QStringList pages;
    for (const QString& dir : {QStringLiteral("man1"), QStringLiteral("sv/man1")}) {
        for (const QString& name : {QStringLiteral("tyngdlek"), QStringLiteral("tyngdlek-sim")}) {
            // Two directories times two names make four pages, among them sv/man1/tyngdlek.1.gz
            // below the manual directory.
            pages << QStringLiteral(TYNGDLEK_MANDIR "/") + dir + "/" + name + ".1.gz";
        }
    }
    return pages;
}

// Builds the Debian package into `out`; returns its path, or an empty text after a failure
// has been reported.
QString BuildPackage(const QTemporaryDir& out) {
    // The architecture is part of the package's file name, as in tyngdlek_<version>_amd64.deb. The
    // checks here are EXPECT, since ASSERT can only be used in functions returning void; callers
    // must therefore stop on an empty path themselves.
    const ToolRun arch = RunTool("dpkg", {"--print-architecture"});
    EXPECT_EQ(arch.exitCode, 0) << arch.err.toStdString();
    // Both -B and the working directory point into the caller's temporary directory, so the
    // package lasts only as long as `out` does.
    const ToolRun r =
        RunTool(QStringLiteral(TYNGDLEK_CPACK),
                {"-G", "DEB", "--config", QStringLiteral(TYNGDLEK_BUILD_DIR "/CPackConfig.cmake"),
                 "-B", out.path()},
                out.path());
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    // dpkg ends its answer with a newline, which trimmed() keeps out of the file name.
    const QString deb = out.filePath(QStringLiteral("tyngdlek_" TYNGDLEK_VERSION "_") +
                                     arch.out.trimmed() + ".deb");
    EXPECT_TRUE(QFileInfo::exists(deb)) << deb.toStdString() << "\n" << r.out.toStdString();
    return QFileInfo::exists(deb) ? deb : QString();
}

} // namespace

// Installs under a throwaway prefix, which needs no root rights and leaves the machine's own files
// alone.
TEST(Install, PutsDesktopEntryIconsAndMetainfoWhereTheDesktopLooks) {
    QTemporaryDir prefix;
    ASSERT_TRUE(prefix.isValid());
    const ToolRun r =
        RunTool(QStringLiteral(TYNGDLEK_CMAKE),
                {"--install", QStringLiteral(TYNGDLEK_BUILD_DIR), "--prefix", prefix.path()});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();

    for (const DataFile& f : DataFiles()) {
        SCOPED_TRACE(f.installed.toStdString());
        const QString path = prefix.filePath(f.installed);
        // Existence comes first, because ReadAll would turn a missing file into an empty one and
        // blur the message.
        ASSERT_TRUE(QFileInfo::exists(path));
        EXPECT_EQ(ReadAll(path), ReadAll(f.source));
    }
    const QString program = prefix.filePath(QStringLiteral(TYNGDLEK_BINDIR) + "/tyngdlek");
    if (HasExecutable) {
        EXPECT_TRUE(QFileInfo(program).isExecutable()) << program.toStdString();
    }

    // The manual pages, English and Swedish, compressed as man reads them.
    for (const QString& page : ManPages()) {
        SCOPED_TRACE(page.toStdString());
        EXPECT_TRUE(QFileInfo(prefix.filePath(page)).isFile());
    }

    // The pieces name each other: desktop entry, icon, metainfo and program.
    const auto entry = DesktopEntry(ReadAll(prefix.filePath(DataFiles()[0].installed)));
    EXPECT_EQ(entry.at("Exec"), "tyngdlek");
    EXPECT_EQ(entry.at("Icon"), AppId);
    EXPECT_EQ(entry.at("Name"), "Tyngdlek");
    EXPECT_EQ(entry.at("Comment"), "Tyngdlek i solsystemet");
    const Metainfo meta = ReadMetainfo(ReadAll(prefix.filePath(DataFiles()[1].installed)));
    EXPECT_EQ(meta.id, AppId);
    // The launchable must be the name of the installed desktop file, which is the id plus
    // ".desktop".
    EXPECT_EQ(meta.launchable, AppId + ".desktop");
    EXPECT_EQ(meta.release, QStringLiteral(TYNGDLEK_VERSION));
}

TEST(DebianPackage, CarriesTheFilesAndTheControlFields) {
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    const QString deb = BuildPackage(out);
    ASSERT_FALSE(deb.isEmpty());

    const ToolRun fields = RunTool("dpkg-deb", {"-f", deb});
    ASSERT_EQ(fields.exitCode, 0) << fields.err.toStdString();
    std::map<QString, QString> control;
    for (const QString& line : fields.out.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        // Lines starting with a space continue the field above, as in a long description, and may
        // contain colons of their own. A value keeps its later colons, since the split is at the
        // first one.
        if (colon > 0 && !line.startsWith(' ')) {
            control[line.left(colon)] = line.mid(colon + 1).trimmed();
        }
    }
    // Unlike at(), the brackets give an empty text for a missing field, so its absence shows up as
    // a failed comparison.
    EXPECT_EQ(control["Package"], "tyngdlek");
    EXPECT_EQ(control["Version"], TYNGDLEK_VERSION);
    EXPECT_EQ(control["Section"], "education");
    EXPECT_EQ(control["Maintainer"], "Tyngdlek-utvecklarna <tyngdlek@localhost>");
    EXPECT_FALSE(control["Description"].isEmpty());
    if (HasExecutable) {
        // From dpkg-shlibdeps, which reads what the program links.
        EXPECT_TRUE(control["Depends"].contains(QRegularExpression("\\blibqt6widgets6\\b")))
            << control["Depends"].toStdString();
    }

    const ToolRun contents = RunTool("dpkg-deb", {"-c", deb});
    ASSERT_EQ(contents.exitCode, 0) << contents.err.toStdString();
    QStringList paths;
    for (const QString& line : contents.out.split('\n', Qt::SkipEmptyParts)) {
        paths << line.section(' ', -1); // the last column is the path
    }
    // dpkg-deb lists paths from "./", and the package installs under /usr, hence the prefix put
    // before the relative paths.
    for (const DataFile& f : DataFiles()) {
        EXPECT_TRUE(paths.contains("./usr/" + f.installed)) << f.installed.toStdString();
    }
    if (HasExecutable) {
        EXPECT_TRUE(paths.contains("./usr/" TYNGDLEK_BINDIR "/tyngdlek"));
    }
    for (const QString& page : ManPages()) {
        EXPECT_TRUE(paths.contains("./usr/" + page)) << page.toStdString();
    }
}

// Debian's own checker finds nothing to object to: no error, no warning. What it reports as
// information or pedantry is printed but does not fail the test.
TEST(DebianPackage, PassesLintian) {
    // Without lintian the test is skipped, not passed, before time is spent on building a package.
    if (QStandardPaths::findExecutable(QStringLiteral("lintian")).isEmpty()) {
        GTEST_SKIP() << "lintian is not installed (scripts/install-deps.sh installs it); the "
                        "package was not checked";
    }
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    const QString deb = BuildPackage(out);
    ASSERT_FALSE(deb.isEmpty());
    // With --fail-on, errors and warnings also make the exit code non-zero; --display-info adds
    // the "I: " lines to the output.
    const ToolRun lint = RunTool("lintian", {"--fail-on", "error,warning", "--display-info", deb});
    std::cout << lint.out.toStdString() << lint.err.toStdString();
    // Collected so that a failure names the offending lines. The exit code is checked besides,
    // which catches a run where lintian itself broke down and printed no such line.
    QStringList objections;
    for (const QString& line : lint.out.split('\n', Qt::SkipEmptyParts)) {
        if (line.startsWith(QLatin1String("E: ")) || line.startsWith(QLatin1String("W: "))) {
            objections << line;
        }
    }
    EXPECT_TRUE(objections.isEmpty()) << objections.join('\n').toStdString();
    EXPECT_EQ(lint.exitCode, 0) << lint.err.toStdString();
}

// One licence, stated alike everywhere: the GPL 3 text in LICENSE, "or later" in the package's
// copyright file, the AppStream metadata and the README.
TEST(Licence, IsTheGpl3OrLaterEverywhere) {
    const QString src = QStringLiteral(TYNGDLEK_SOURCE_DIR);
    const QByteArray licence = ReadAll(src + "/LICENSE");
    ASSERT_FALSE(licence.isEmpty()) << "no LICENSE";
    EXPECT_TRUE(licence.startsWith("                    GNU GENERAL PUBLIC LICENSE\n"
                                   "                       Version 3, 29 June 2007\n"));
    EXPECT_TRUE(licence.contains("END OF TERMS AND CONDITIONS"));
    // Debian ships the same text with base-files.
    const QByteArray debians = ReadAll(QStringLiteral("/usr/share/common-licenses/GPL-3"));
    // Systems without this file skip the comparison; where it exists the two texts must agree byte
    // for byte.
    if (!debians.isEmpty()) {
        EXPECT_EQ(licence, debians);
    }

    // Machine-readable (DEP-5): every file under GPL-3+, and the licence named by its full text.
    const QString copyright = QString::fromUtf8(ReadAll(src + "/packaging/linux/copyright"));
    EXPECT_TRUE(copyright.startsWith(
        "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"));
    EXPECT_TRUE(copyright.contains(QRegularExpression(
        "^Files: \\*\nCopyright: .+\nLicense: GPL-3\\+\n", QRegularExpression::MultilineOption)))
        << copyright.toStdString();
    // The line break and the space after it are part of the match, because continuation lines in
    // this format are indented.
    EXPECT_TRUE(copyright.contains("either version 3 of the License, or\n (at your option) any "
                                   "later version."));
    EXPECT_TRUE(copyright.contains("/usr/share/common-licenses/GPL-3"));

    EXPECT_TRUE(ReadAll(src + "/packaging/linux/" + AppId + ".metainfo.xml")
                    .contains("<project_license>GPL-3.0-or-later</project_license>"));
    const QString readme = QString::fromUtf8(ReadAll(src + "/README.md"));
    // \s+ accepts a line break as well as a space, so the sentence may wrap at that point.
    EXPECT_TRUE(readme.contains(QRegularExpression(
        "GNU General Public License, version 3 or \\(at your option\\)\\s+any later version "
        "\\(`LICENSE`\\)")))
        << "the README names the licence";
}
