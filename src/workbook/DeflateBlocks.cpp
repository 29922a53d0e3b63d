#include "DeflateBlocks.h"

#include <zlib.h>

#include <algorithm>
#include <thread>

namespace workbook {

namespace {

// One block as raw deflate: ended with a sync flush (an empty stored block, so that the next
// piece starts on a byte), or, for the last, with the stream's final block.
bool compress(const std::string& text, int level, bool last, std::string& bytes) {
    z_stream stream{};
    if (deflateInit2(&stream, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        return false;
    }
    // The bound for a whole stream, and room for the flush's five bytes.
    bytes.resize(deflateBound(&stream, static_cast<uLong>(text.size())) + 16);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream.avail_in = static_cast<uInt>(text.size());
    stream.next_out = reinterpret_cast<Bytef*>(bytes.data());
    stream.avail_out = static_cast<uInt>(bytes.size());
    const int result = deflate(&stream, last ? Z_FINISH : Z_SYNC_FLUSH);
    const bool done = last ? result == Z_STREAM_END : result == Z_OK && stream.avail_out > 0;
    bytes.resize(bytes.size() - stream.avail_out);
    deflateEnd(&stream);
    return done && stream.avail_in == 0;
}

} // namespace

DeflateBlocks::DeflateBlocks(std::FILE* out, int level, unsigned threads)
    : out_(out), level_(level), held_(std::max(1u, threads) + 1) {}

DeflateBlocks::~DeflateBlocks() {
    for (std::future<Piece>& piece : pending_) {
        piece.wait();
    }
}

unsigned DeflateBlocks::ThreadsHere() {
    const unsigned cores = std::thread::hardware_concurrency();
    return std::clamp(cores > 1 ? cores - 1 : 1u, 1u, 4u);
}

bool DeflateBlocks::add(std::string&& block) {
    if (!ok_ || finished_) {
        return false;
    }
    while (ok_ && pending_.size() >= held_) {
        ok_ = writeOldest();
    }
    if (!ok_) {
        return false;
    }
    const int level = level_;
    try {
        pending_.push_back(
            std::async(std::launch::async, [block = std::move(block), level]() mutable {
                // The text goes as soon as it is compressed, not with the task.
                const std::string text = std::move(block);
                Piece piece;
                piece.size = text.size();
                piece.crc =
                    static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(text.data()),
                                                     static_cast<uInt>(text.size())));
                piece.ok = compress(text, level, false, piece.bytes);
                piece.bytes.shrink_to_fit(); // from the bound to the size, a fifth or less
                return piece;
            }));
    } catch (const std::system_error&) {
        ok_ = false; // no thread could be started
    }
    return ok_;
}

bool DeflateBlocks::writeOldest() {
    Piece piece = pending_.front().get();
    pending_.pop_front();
    if (!piece.ok ||
        std::fwrite(piece.bytes.data(), 1, piece.bytes.size(), out_) != piece.bytes.size()) {
        return false;
    }
    crc_ = static_cast<std::uint32_t>(
        crc32_combine(crc_, piece.crc, static_cast<z_off_t>(piece.size)));
    textSize_ += piece.size;
    compressedSize_ += piece.bytes.size();
    return true;
}

bool DeflateBlocks::finish() {
    if (finished_) {
        return ok_;
    }
    finished_ = true;
    while (ok_ && !pending_.empty()) {
        ok_ = writeOldest();
    }
    if (!ok_) {
        return false;
    }
    std::string end;
    ok_ = compress(std::string(), level_, true, end) &&
          std::fwrite(end.data(), 1, end.size(), out_) == end.size();
    compressedSize_ += end.size();
    return ok_;
}

} // namespace workbook
