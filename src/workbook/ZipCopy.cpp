/*
 * Rebuilds a zip archive in one pass over its directory, with the text of a single entry replaced.
 * A successful read() must come first: it checks the end record, walks the central directory and
 * notes where each entry starts and stops, and contents() and write() work from those notes. Entry
 * names and data are views into the caller's bytes, so that buffer must outlive the object's use.
 * write() appends entries to the output while it gathers their patched directory records in
 * memory, then puts the directory and the end record last, when their offsets are known.
 */
#include "ZipCopy.h"

#include "DeflateBlocks.h"

#include <zlib.h>

#include <algorithm>
#include <limits>

namespace workbook {

namespace {

constexpr std::uint32_t LocalSignature = 0x04034b50;
constexpr std::uint32_t CentralSignature = 0x02014b50;
constexpr std::uint32_t EndSignature = 0x06054b50;
// These sizes cover the fixed fields alone; names, extra fields and comments follow them and are
// added from the lengths stored in each record.
constexpr std::size_t LocalSize = 30;
constexpr std::size_t CentralSize = 46;
constexpr std::size_t EndSize = 22;
constexpr std::uint16_t DataDescriptorFlag = 1u << 3;

// Zip numbers are little-endian: the bytes 50 4b read as 0x4b50. The casts to uint8_t keep a byte
// above 0x7f from being sign-extended over the other one. Nothing here checks bounds, so callers
// make sure that both bytes exist.
std::uint32_t read16(std::string_view bytes, std::size_t at) {
    return static_cast<std::uint8_t>(bytes[at]) | static_cast<std::uint8_t>(bytes[at + 1]) << 8;
}

std::uint32_t read32(std::string_view bytes, std::size_t at) {
    return read16(bytes, at) | read16(bytes, at + 2) << 16;
}

void put16(std::string& bytes, std::size_t at, std::uint32_t value) {
    bytes[at] = static_cast<char>(value & 0xff);
    bytes[at + 1] = static_cast<char>(value >> 8 & 0xff);
}

void put32(std::string& bytes, std::size_t at, std::uint32_t value) {
    put16(bytes, at, value & 0xffff);
    put16(bytes, at + 2, value >> 16);
}

bool writeAll(std::FILE* out, std::string_view bytes) {
    return std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
}

} // namespace

bool ZipCopy::read(std::string_view zip) {
    zip_ = zip;
    entries_.clear();
    // The size is tested first, since the subtraction would wrap around for a shorter input.
    if (zip.size() < EndSize || read32(zip, zip.size() - EndSize) != EndSignature) {
        return false; // libxlsxwriter writes no comment, so the end record is the file's end
    }
    const std::size_t end = zip.size() - EndSize;
    const std::size_t count = read16(zip, end + 10);
    directory_ = read32(zip, end + 16);
    directoryEnd_ = directory_ + read32(zip, end + 12);
    // The directory must run right up to the end record, and the disk number must be 0 with as
    // many entries on this disk as in total, which rules out an archive split over several disks.
    if (directoryEnd_ != end || directory_ > end || read16(zip, end + 4) != 0 ||
        read16(zip, end + 8) != count) {
        return false;
    }
    std::size_t at = directory_;
    for (std::size_t i = 0; i < count; ++i) {
        if (at + CentralSize > end || read32(zip, at) != CentralSignature) {
            return false;
        }
        // A record is 46 bytes plus name, extra field and comment: with a 20-byte name and neither
        // of the others, the next record starts 66 bytes on.
        const std::size_t length =
            CentralSize + read16(zip, at + 28) + read16(zip, at + 30) + read16(zip, at + 32);
        Entry entry;
        entry.central = at;
        entry.local = read32(zip, at + 42);
        entry.name = zip.substr(at + CentralSize, read16(zip, at + 28));
        if (at + length > end || entry.local + LocalSize > directory_ ||
            read32(zip, entry.local) != LocalSignature) {
            return false;
        }
        entries_.push_back(entry);
        at += length;
    }
    // Each entry reaches to the next one's local header, whatever follows its data.
    std::vector<Entry*> byPlace;
    // Pointers are taken once entries_ is complete, because push_back may move the elements.
    // Sorting pointers leaves entries_ itself in directory order.
    for (Entry& entry : entries_) {
        byPlace.push_back(&entry);
    }
    std::sort(byPlace.begin(), byPlace.end(),
              [](const Entry* a, const Entry* b) { return a->local < b->local; });
    // With local headers at 0 and 500 and the directory at 900, the entries end at 500 and 900. A
    // data descriptor after the compressed data thus falls within its entry and is copied along
    // with it.
    for (std::size_t i = 0; i < byPlace.size(); ++i) {
        byPlace[i]->end = i + 1 < byPlace.size() ? byPlace[i + 1]->local : directory_;
    }
    return at == end;
}

// Returns the first match in directory order. The pointer goes into entries_, which lets write()
// recognise the entry by address; another read() invalidates it.
const ZipCopy::Entry* ZipCopy::find(std::string_view name) const {
    for (const Entry& entry : entries_) {
        if (entry.name == name) {
            return &entry;
        }
    }
    return nullptr;
}

std::optional<std::string> ZipCopy::contents(std::string_view name) const {
    const Entry* entry = find(name);
    if (!entry) {
        return std::nullopt;
    }
    // Method, sizes and CRC come from the central record, as a local header may leave sizes and
    // CRC to a data descriptor. The start of the data needs the local header's own lengths, since
    // its extra field can differ from the central one.
    const std::uint32_t method = read16(zip_, entry->central + 10);
    const std::size_t packed = read32(zip_, entry->central + 20);
    const std::size_t size = read32(zip_, entry->central + 24);
    const std::size_t data = entry->local + LocalSize + read16(zip_, entry->local + 26) +
                             read16(zip_, entry->local + 28);
    if (data + packed > entry->end) {
        return std::nullopt;
    }
    std::string text(size, '\0');
    if (method == 0) {
        if (packed != size) {
            return std::nullopt;
        }
        text.assign(zip_.substr(data, packed));
    } else if (method == Z_DEFLATED) {
        z_stream stream{};
        // Negative window bits select raw deflate, the form zip uses, without zlib's header and
        // checksum.
        if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) {
            return std::nullopt;
        }
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zip_.data() + data));
        stream.avail_in = static_cast<uInt>(packed);
        stream.next_out = reinterpret_cast<Bytef*>(text.data());
        stream.avail_out = static_cast<uInt>(text.size());
        // The buffer has exactly the declared size, so one call must both reach the end of the
        // stream and fill it. A longer text runs out of room and a shorter one leaves avail_out
        // above zero; either is refused.
        const int result = inflate(&stream, Z_FINISH);
        const bool whole = result == Z_STREAM_END && stream.avail_out == 0;
        inflateEnd(&stream);
        if (!whole) {
            return std::nullopt;
        }
    } else {
        return std::nullopt;
    }
    const auto crc =
        crc32(0, reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(text.size()));
    if (crc != read32(zip_, entry->central + 16)) {
        return std::nullopt;
    }
    return text;
}

// On failure the output may already hold part of the archive, except when the name is unknown,
// which is found out before anything is written.
bool ZipCopy::write(std::FILE* out, std::string_view name, int level, unsigned threads,
                    const std::function<bool(DeflateBlocks&)>& write) const {
    const Entry* made = find(name);
    if (!made) {
        return false;
    }
    std::string directory;
    for (const Entry& entry : entries_) {
        const long place = std::ftell(out);
        if (place < 0 ||
            static_cast<std::uint64_t>(place) > std::numeric_limits<std::uint32_t>::max()) {
            return false;
        }
        std::string central(zip_.substr(entry.central, CentralSize +
                                                           read16(zip_, entry.central + 28) +
                                                           read16(zip_, entry.central + 30) +
                                                           read16(zip_, entry.central + 32)));
        // The record is a private copy, so the source stays intact; offset 42 holds the local
        // header's position, which may have moved.
        put32(central, 42, static_cast<std::uint32_t>(place));
        if (&entry != made) {
            if (!writeAll(out, zip_.substr(entry.local, entry.end - entry.local))) {
                return false;
            }
            directory += central;
            continue;
        }
        // The new contents: the local header as it was, rewritten once the data is there with
        // its CRC and sizes, deflated, without a data descriptor.
        std::string local(zip_.substr(entry.local, LocalSize + read16(zip_, entry.local + 26) +
                                                       read16(zip_, entry.local + 28)));
        // This first header still has the old values and reserves the space. The final one has the
        // same length, so it can overwrite it without touching the data.
        if (!writeAll(out, local)) {
            return false;
        }
        DeflateBlocks blocks(out, level, threads);
        // finish() has to succeed before the sizes and CRC are read below; it is skipped when the
        // callback gives up.
        if (!write(blocks) || !blocks.finish()) {
            return false;
        }
        constexpr std::uint64_t most = std::numeric_limits<std::uint32_t>::max();
        // The largest 32-bit value is refused too, because zip reserves it as the sign that the
        // real size is in a zip64 field.
        if (blocks.textSize() >= most || blocks.compressedSize() >= most) {
            return false; // would need zip64
        }
        // The central record has two more bytes ahead of these fields, so each sits two further
        // on: flags at 6 or 8, method at 8 or 10, CRC at 14 or 16, then compressed and
        // uncompressed size.
        for (std::string* header : {&local, &central}) {
            const std::size_t fields = header == &local ? 14 : 16;
            const std::size_t flags = header == &local ? 6 : 8;
            put16(*header, flags, read16(*header, flags) & ~DataDescriptorFlag);
            put16(*header, flags + 2, Z_DEFLATED);
            put32(*header, fields, blocks.crc());
            put32(*header, fields + 4, static_cast<std::uint32_t>(blocks.compressedSize()));
            put32(*header, fields + 8, static_cast<std::uint32_t>(blocks.textSize()));
        }
        const long after = std::ftell(out);
        // After the header is rewritten, the position must return to the end of the data, or the
        // next entry would overwrite it.
        if (after < 0 || std::fseek(out, place, SEEK_SET) != 0 || !writeAll(out, local) ||
            std::fseek(out, after, SEEK_SET) != 0) {
            return false;
        }
        directory += central;
    }
    const long start = std::ftell(out);
    if (start < 0 || static_cast<std::uint64_t>(start) + directory.size() >=
                         std::numeric_limits<std::uint32_t>::max()) {
        return false;
    }
    // The entry counts in the old end record still hold, since one entry is replaced and none
    // added or removed; just the directory's size and offset change.
    std::string end(zip_.substr(zip_.size() - EndSize));
    put32(end, 12, static_cast<std::uint32_t>(directory.size()));
    put32(end, 16, static_cast<std::uint32_t>(start));
    // Flushing brings out write errors that buffering would hide until later. The file stays open
    // for the caller.
    return writeAll(out, directory) && writeAll(out, end) && std::fflush(out) == 0;
}

} // namespace workbook
