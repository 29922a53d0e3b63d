// A zip file (as libxlsxwriter writes one: no zip64, no encryption, one disk) copied with one
// entry's contents made anew: the other entries are copied byte for byte, the new contents
// are deflated into place, and the central directory follows with the new offsets, sizes and
// CRC.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace workbook {

class DeflateBlocks;

class ZipCopy {
public:
    // Reads the central directory of the zip file held in `zip` (kept by reference). False
    // when it is no zip of the kind above.
    bool read(std::string_view zip);

    // The contents of the entry `name`, inflated; nothing when it is missing or broken.
    std::optional<std::string> contents(std::string_view name) const;

    // Writes the copy to `out` (a file open for writing at its start, which can be sought
    // in), the entry `name` deflated by `write`, which hands its text to the blocks it is
    // given and returns false to give up. False when anything failed.
    bool write(std::FILE* out, std::string_view name, int level, unsigned threads,
               const std::function<bool(DeflateBlocks&)>& write) const;

private:
    struct Entry {
        std::size_t central = 0; // offset of its central directory record
        std::size_t local = 0;   // offset of its local header
        std::size_t end = 0;     // where the next entry (or the central directory) begins
        std::string_view name;
    };
    const Entry* find(std::string_view name) const;

    std::string_view zip_;
    std::vector<Entry> entries_;
    std::size_t directory_ = 0;
    std::size_t directoryEnd_ = 0;
};

} // namespace workbook
