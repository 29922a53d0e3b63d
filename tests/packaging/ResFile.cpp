/*
 * Turns the bytes of a compiled resource file into a list of entries, and the data of a version
 * entry into a tree of nodes. ParseResFile walks the file header by header; ParseVersionResource
 * takes the data of one such entry and starts the recursive ParseNode at offset 0. Both check
 * sizes against the bytes that remain and give nullopt at the first mismatch, so a caller gets a
 * whole result or none.
 */
#include "ResFile.h"

#include <QtEndian>

// Makes no bounds check: the caller must know that two bytes exist at `at`, which need not be
// aligned.
std::uint16_t ReadU16(const QByteArray& b, qsizetype at) {
    return qFromLittleEndian<std::uint16_t>(b.constData() + at);
}

std::uint32_t ReadU32(const QByteArray& b, qsizetype at) {
    return qFromLittleEndian<std::uint32_t>(b.constData() + at);
}

namespace {

// Rounds up to a multiple of 4: 38 becomes 40, while 40 stays 40.
qsizetype Align4(qsizetype n) {
    return (n + 3) & ~qsizetype(3);
}

// A zero-terminated UTF-16 string at `at`; moves `at` past it. False if unterminated.
bool ReadSz(const QByteArray& b, qsizetype end, qsizetype& at, QString& out) {
    out.clear();
    while (at + 2 <= end) {
        const char16_t c = ReadU16(b, at);
        at += 2;
        if (c == 0) {
            return true;
        }
        out.append(QChar(c));
    }
    return false;
}

// A type or name: 0xFFFF and an ordinal, or a zero-terminated UTF-16 name.
bool ReadId(const QByteArray& b, qsizetype end, qsizetype& at, ResId& id) {
    if (at + 4 > end) {
        return false;
    }
    if (ReadU16(b, at) == 0xFFFF) {
        id.ordinal = ReadU16(b, at + 2);
        at += 4;
        return true;
    }
    id.ordinal.reset();
    return ReadSz(b, end, at, id.name);
}

bool ParseNode(const QByteArray& b, qsizetype at, qsizetype limit, VersionNode& node,
               qsizetype& next) {
    if (at + 6 > limit) {
        return false;
    }
    const qsizetype length = ReadU16(b, at);
    const qsizetype valueLength = ReadU16(b, at + 2);
    node.type = ReadU16(b, at + 4);
    const qsizetype end = at + length;
    // Six bytes are the three fields just read. As no node is shorter, each child moves the loop
    // below forward; as `limit` is the parent's end, no child reaches outside its parent.
    if (length < 6 || end > limit) {
        return false;
    }
    qsizetype p = at + 6;
    if (!ReadSz(b, end, p, node.key)) {
        return false;
    }
    // The key "VS_VERSION_INFO" takes 32 bytes with its zero, so it ends at 38 and the value
    // starts at 40.
    p = Align4(p);
    // A text value counts its length in UTF-16 units, a binary one in bytes.
    const qsizetype valueBytes = node.type == 1 ? 2 * valueLength : valueLength;
    if (p + valueBytes > end) {
        return false;
    }
    node.value = b.mid(p, valueBytes);
    p = Align4(p + valueBytes);
    while (p < end) {
        VersionNode child;
        qsizetype after = 0;
        if (!ParseNode(b, p, end, child, after)) {
            return false;
        }
        node.children.push_back(std::move(child));
        p = Align4(after);
    }
    next = end;
    return true;
}

} // namespace

std::optional<std::vector<ResEntry>> ParseResFile(const QByteArray& b) {
    std::vector<ResEntry> entries;
    qsizetype at = 0;
    bool first = true;
    while (at < b.size()) {
        if (at + 8 > b.size()) {
            return std::nullopt;
        }
        const qsizetype dataSize = ReadU32(b, at);
        const qsizetype headerSize = ReadU32(b, at + 4);
        const qsizetype headerEnd = at + headerSize;
        // The smallest header is 8 bytes of sizes, 4 for each ordinal id and 16 of fixed fields:
        // 32.
        if (headerSize < 32 || headerEnd + dataSize > b.size()) {
            return std::nullopt;
        }
        ResEntry e;
        qsizetype p = at + 8;
        if (!ReadId(b, headerEnd, p, e.type) || !ReadId(b, headerEnd, p, e.name)) {
            return std::nullopt;
        }
        p = Align4(p);
        // DataVersion (4), MemoryFlags (2), LanguageId (2), Version (4), Characteristics (4)
        if (p + 16 > headerEnd) {
            return std::nullopt;
        }
        e.language = ReadU16(b, p + 6);
        e.data = b.mid(headerEnd, dataSize);
        // The file opens with an empty entry that marks it as a 32-bit resource file.
        if (!(first && dataSize == 0)) {
            entries.push_back(std::move(e));
        }
        first = false;
        // May pass the end when the last entry has no padding; the loop then simply stops.
        at = Align4(headerEnd + dataSize);
    }
    return entries;
}

// Searches direct children only. The pointer refers into `children` and is valid only while that
// vector is unchanged.
const VersionNode* VersionNode::child(const QString& k) const {
    for (const VersionNode& c : children) {
        if (c.key == k) {
            return &c;
        }
    }
    return nullptr;
}

QString VersionNode::text() const {
    QString s =
        QString::fromUtf16(reinterpret_cast<const char16_t*>(value.constData()), value.size() / 2);
    while (s.endsWith(QChar(0))) {
        s.chop(1);
    }
    return s;
}

std::optional<VersionNode> ParseVersionResource(const QByteArray& data) {
    VersionNode root;
    qsizetype next = 0;
    if (!ParseNode(data, 0, data.size(), root, next)) {
        return std::nullopt;
    }
    return root;
}
