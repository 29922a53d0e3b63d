// Reading of a compiled Windows resource file (.res): a sequence of resources, each a
// header (sizes, type, name, language) and its data, every part aligned to 4 bytes.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

struct ResId {
    std::optional<std::uint16_t> ordinal; // set for a numeric id
    QString name;                         // otherwise the name

    bool operator==(std::uint16_t id) const { return ordinal == id; }
    bool operator==(const QString& n) const { return !ordinal && name == n; }
};

struct ResEntry {
    ResId type;
    ResId name;
    std::uint16_t language = 0;
    QByteArray data;
};

// The resources of a .res file without its leading empty entry; nullopt if malformed.
std::optional<std::vector<ResEntry>> ParseResFile(const QByteArray& bytes);

// A node of a version resource: VS_VERSIONINFO, StringFileInfo, a string table, a String,
// VarFileInfo, Var.
struct VersionNode {
    QString key;
    std::uint16_t type = 0; // 1: text value, 0: binary
    QByteArray value;       // raw bytes of the value
    std::vector<VersionNode> children;

    const VersionNode* child(const QString& k) const;
    QString text() const; // the value as UTF-16 text without its terminating zero
};

std::optional<VersionNode> ParseVersionResource(const QByteArray& data);

std::uint16_t ReadU16(const QByteArray& b, qsizetype at);
std::uint32_t ReadU32(const QByteArray& b, qsizetype at);
