// A long text compressed as one raw deflate stream (the kind a zip entry holds) on several
// threads: the text comes in blocks, each block is compressed on a thread of its own from a
// fresh start and flushed to a byte boundary, and the pieces are written in order, which
// together make one valid stream (as pigz makes its files). Each block loses the matches it
// could have had into the one before it, a few hundred bytes in a megabyte.
//
// An hour's measurements are some 250 MB of sheet XML: zlib on one thread took longer than
// everything else of the workbook together.
#pragma once

#include <cstdint>
#include <cstdio>
#include <deque>
#include <future>
#include <string>

namespace workbook {

class DeflateBlocks {
public:
    // Writes the stream to `out` at its position; at most `threads` blocks are compressed at
    // once (at least one), and one more is held.
    DeflateBlocks(std::FILE* out, int level, unsigned threads);
    ~DeflateBlocks();
    DeflateBlocks(const DeflateBlocks&) = delete;
    DeflateBlocks& operator=(const DeflateBlocks&) = delete;

    // Takes the next block of the text. False once a block could not be compressed or written;
    // nothing more is then written.
    bool add(std::string&& block);
    // Ends the stream after the blocks so far; false when anything failed.
    bool finish();

    // The CRC-32 and the sizes of what has been written, once finish() is done.
    std::uint32_t crc() const { return crc_; }
    std::uint64_t textSize() const { return textSize_; }
    std::uint64_t compressedSize() const { return compressedSize_; }

    // What the worker threads should be on this machine: a core is left for the window.
    static unsigned ThreadsHere();

private:
    struct Piece {
        std::string bytes;
        std::uint32_t crc = 0;
        std::uint64_t size = 0;
        bool ok = false;
    };
    bool writeOldest();

    std::FILE* out_;
    int level_;
    std::size_t held_;
    std::deque<std::future<Piece>> pending_;
    bool ok_ = true;
    bool finished_ = false;
    std::uint32_t crc_ = 0;
    std::uint64_t textSize_ = 0;
    std::uint64_t compressedSize_ = 0;
};

} // namespace workbook
