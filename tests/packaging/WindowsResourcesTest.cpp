// The Windows resources as the resource compiler builds them from packaging/windows: the
// manifest, the icon MAINICON and the version information.
#include "QtPrinters.h"
#include "ResFile.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <map>

namespace {

// An icon is spread over two resource types: one group entry (14) lists the sizes and refers by id
// to the image entries (3).
constexpr std::uint16_t RtIcon = 3;
constexpr std::uint16_t RtGroupIcon = 14;
constexpr std::uint16_t RtVersion = 16;
constexpr std::uint16_t RtManifest = 24;
constexpr std::uint16_t LangSwedish = 0x041D;

// A file that can't be opened gives the same empty array as an empty file, so callers must treat
// empty as failure.
QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Either `res` is filled or `error` tells why not, so `error` has to be looked at first.
struct Compiled {
    QByteArray res;
    std::string error; // empty when windres succeeded
};

// Compiles the resource script once for all tests.
const Compiled& CompileOnce() {
    // The static is initialised at the first call. A failure is kept as well, so later tests
    // report the same error without running windres again. The bytes are read into memory because
    // the temporary folder goes away when the lambda returns.
    static const Compiled compiled = [] {
        Compiled c;
        QTemporaryDir dir;
        if (!dir.isValid()) {
            c.error = "no temporary folder";
            return c;
        }
        QStringList args;
        const QString preprocessor = QStringLiteral(TYNGDLEK_WINDRES_PREPROCESSOR);
        if (!preprocessor.isEmpty()) {
            args << "--preprocessor=" + preprocessor;
        }
        args << "-O"
             << "res"
             << "-i" << QStringLiteral(TYNGDLEK_SOURCE_DIR "/packaging/windows/tyngdlek.rc") << "-o"
             << dir.filePath("tyngdlek.res");
        QProcess run;
        // Another working folder: the paths inside the script are relative to its own.
        run.setWorkingDirectory(dir.path());
        run.start(QStringLiteral(TYNGDLEK_WINDRES), args);
        // waitForFinished is false both when windres could not be started and when it takes more
        // than a minute. The error string describes such process failures, while standard error
        // holds what windres itself had to say about the script.
        if (!run.waitForFinished(60000) || run.exitStatus() != QProcess::NormalExit ||
            run.exitCode() != 0) {
            c.error = "windres failed: " + run.errorString().toStdString() + "\n" +
                      run.readAllStandardError().toStdString();
            return c;
        }
        c.res = ReadAll(dir.filePath("tyngdlek.res"));
        // Catches an exit code of 0 with the output missing or empty.
        if (c.res.isEmpty()) {
            c.error = "windres wrote no .res file";
        }
        return c;
    }();
    return compiled;
}

class WindowsResources : public testing::Test {
protected:
    // A missing windres skips the test, but a failed compilation or a malformed file fails it. In
    // either case the test body does not run, so the tests may rely on `entries` being parsed.
    void SetUp() override {
        if (QStringLiteral(TYNGDLEK_WINDRES).isEmpty()) {
            GTEST_SKIP() << "x86_64-w64-mingw32-windres is missing (Debian package "
                            "binutils-mingw-w64-x86-64); the Windows resources go unchecked";
        }
        const Compiled& compiled = CompileOnce();
        ASSERT_TRUE(compiled.error.empty()) << compiled.error;
        auto parsed = ParseResFile(compiled.res);
        ASSERT_TRUE(parsed.has_value()) << "malformed .res file";
        entries = std::move(*parsed);
    }

    // Ordinal and name must both match, so a numeric id is looked up with an empty name. Language
    // is not compared: the first match wins. The pointer refers into `entries` and must not
    // outlive the fixture.
    const ResEntry* Find(std::uint16_t type, const ResId& name) const {
        for (const ResEntry& e : entries) {
            if (e.type == type && e.name.ordinal == name.ordinal && e.name.name == name.name) {
                return &e;
            }
        }
        return nullptr;
    }
    const ResEntry* Find(std::uint16_t type, std::uint16_t id) const {
        return Find(type, ResId{id, {}});
    }

    std::vector<ResEntry> entries;
};

} // namespace

TEST_F(WindowsResources, ManifestOneAsksForCommonControlsSix) {
    const ResEntry* manifest = Find(RtManifest, 1);
    ASSERT_NE(manifest, nullptr);
    // The comparison is byte for byte, so even a changed line ending counts as a difference.
    EXPECT_EQ(manifest->data,
              ReadAll(QStringLiteral(TYNGDLEK_SOURCE_DIR "/packaging/windows/tyngdlek.manifest")));

    // The identities: the program's own, directly in <assembly>, and the dependency's.
    std::map<QString, QXmlStreamAttributes> identity;
    QXmlStreamReader xml(manifest->data);
    // The names of the elements now open, outermost first. The last one is the parent of the
    // element being read, which is why it is looked up before the new name is added.
    QStringList path;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const QString parent = path.isEmpty() ? QString() : path.last();
            if (xml.name() == u"assemblyIdentity") {
                identity[parent] = xml.attributes();
            }
            path << xml.name().toString();
        } else if (xml.isEndElement()) {
            // The reader reports an end for self-closing elements too, so each name added is
            // removed again.
            path.removeLast();
        }
    }
    // atEnd() also becomes true on a syntax error, so without this check a broken manifest would
    // look like one that ended early.
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();

    // Checked before the lookup because operator[] would insert an empty set of attributes for a
    // missing parent.
    ASSERT_EQ(identity.count("assembly"), 1u);
    const QXmlStreamAttributes& own = identity["assembly"];
    EXPECT_EQ(own.value("type"), u"win32");
    EXPECT_EQ(own.value("version"), u"1.0.0.0");
    EXPECT_EQ(own.value("processorArchitecture"), u"*");
    EXPECT_FALSE(own.value("name").isEmpty());

    ASSERT_EQ(identity.count("dependentAssembly"), 1u);
    const QXmlStreamAttributes& dep = identity["dependentAssembly"];
    EXPECT_EQ(dep.value("type"), u"win32");
    EXPECT_EQ(dep.value("name"), u"Microsoft.Windows.Common-Controls");
    EXPECT_EQ(dep.value("version"), u"6.0.0.0");
    EXPECT_EQ(dep.value("processorArchitecture"), u"*");
    EXPECT_EQ(dep.value("publicKeyToken"), u"6595b64144ccf1df");
    EXPECT_EQ(dep.value("language"), u"*");
}

TEST_F(WindowsResources, MainIconHasSixteenThirtyTwoAndFortyEightAt256Colours) {
    const ResEntry* group = Find(RtGroupIcon, ResId{std::nullopt, QStringLiteral("MAINICON")});
    ASSERT_NE(group, nullptr);
    const QByteArray& g = group->data;
    ASSERT_GE(g.size(), 6);
    EXPECT_EQ(ReadU16(g, 2), 1u); // icons
    ASSERT_EQ(ReadU16(g, 4), 3u);
    // A head of 6 bytes and 14 for each image make 48. The entries start at 6, 20 and 34, so after
    // this check no read in the loop passes the end.
    ASSERT_EQ(g.size(), 6 + 3 * 14);
    const int sizes[] = {16, 32, 48};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(sizes[i]);
        const qsizetype e = 6 + 14 * i;
        const int n = sizes[i];
        EXPECT_EQ(quint8(g[e]), n);
        EXPECT_EQ(quint8(g[e + 1]), n);
        EXPECT_EQ(quint8(g[e + 2]), 0u); // colour count 0 with 8 bits: 256 colours
        EXPECT_EQ(ReadU16(g, e + 4), 1u);
        EXPECT_EQ(ReadU16(g, e + 6), 8u);
        const std::uint32_t bytes = ReadU32(g, e + 8);
        // The group entry ends in the 2-byte id of an image resource, where an .ico file has a
        // 4-byte file offset.
        const std::uint16_t id = ReadU16(g, e + 12);

        const ResEntry* icon = Find(RtIcon, id);
        ASSERT_NE(icon, nullptr) << "icon image " << id << " missing";
        const QByteArray& d = icon->data;
        EXPECT_EQ(std::uint32_t(d.size()), bytes);
        // A header of 40 bytes and 256 palette entries of 4 bytes: 1064 bytes before the first
        // pixel. It also covers the header reads below.
        ASSERT_GE(d.size(), 40 + 256 * 4);
        EXPECT_EQ(ReadU32(d, 0), 40u);
        EXPECT_EQ(std::int32_t(ReadU32(d, 4)), n);
        EXPECT_EQ(std::int32_t(ReadU32(d, 8)), 2 * n); // image and mask
        EXPECT_EQ(ReadU16(d, 14), 8u);
        // Rows are padded to whole 4-byte units, at 8 bits a pixel in the image and 1 bit in the
        // mask. For n = 48 the strides are 48 and 8, and the total is 40 + 1024 + 2304 + 384 =
        // 3752 bytes.
        const int xorStride = (n + 3) / 4 * 4;
        const int andStride = (n + 31) / 32 * 4;
        EXPECT_EQ(d.size(), 40 + 256 * 4 + xorStride * n + andStride * n);
    }
}

TEST_F(WindowsResources, VersionInformationIsSwedishOneZeroZeroTwo) {
    const ResEntry* version = Find(RtVersion, 1);
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version->language, LangSwedish);
    const auto root = ParseVersionResource(version->data);
    ASSERT_TRUE(root.has_value()) << "malformed version resource";
    EXPECT_EQ(root->key, "VS_VERSION_INFO");

    // VS_FIXEDFILEINFO
    const QByteArray& f = root->value;
    // Must hold before the fixed offsets below are read.
    ASSERT_EQ(f.size(), 52);
    EXPECT_EQ(ReadU32(f, 0), 0xFEEF04BDu);
    EXPECT_EQ(ReadU32(f, 8), 0x00010000u);  // file version 1.0
    EXPECT_EQ(ReadU32(f, 12), 0x00000002u); // .0.2
    EXPECT_EQ(ReadU32(f, 16), 0x00010000u); // product version 1.0
    EXPECT_EQ(ReadU32(f, 20), 0x00000002u); // .0.2
    EXPECT_EQ(ReadU32(f, 32), 0x00040004u); // VOS_NT_WINDOWS32
    EXPECT_EQ(ReadU32(f, 36), 1u);          // VFT_APP

    const VersionNode* strings = root->child("StringFileInfo");
    ASSERT_NE(strings, nullptr);
    ASSERT_EQ(strings->children.size(), 1u);
    const VersionNode& table = strings->children.front();
    EXPECT_EQ(table.key, "041D04E4"); // Swedish, code page 1252
    // Only these keys are checked; a further string in the table would go unnoticed.
    const std::map<QString, QString> expected = {
        {"FileVersion", "1.0.0.2"},
        {"ProductVersion", "1.0.0.0"},
        {"ProductName", "Tyngdlek"},
        {"InternalName", "Tyngdlek"},
        {"FileDescription", "Tyngdlek i solsystemet"},
    };
    for (const auto& [key, value] : expected) {
        const VersionNode* s = table.child(key);
        ASSERT_NE(s, nullptr) << key.toStdString();
        EXPECT_EQ(s->text(), value) << key.toStdString();
    }

    const VersionNode* vars = root->child("VarFileInfo");
    ASSERT_NE(vars, nullptr);
    const VersionNode* translation = vars->child("Translation");
    ASSERT_NE(translation, nullptr);
    // One pair of 16-bit numbers, language and code page. It has to agree with the key of the
    // string table, where the same pair is written in hex: 04E4 is 1252.
    ASSERT_EQ(translation->value.size(), 4);
    EXPECT_EQ(ReadU16(translation->value, 0), LangSwedish);
    EXPECT_EQ(ReadU16(translation->value, 2), 1252u);
}
