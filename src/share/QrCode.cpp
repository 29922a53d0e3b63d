/*
 * Turns text into a QR symbol and copies its modules into a flat vector, row by row. The bytes go
 * in as one segment, so the symbol holds them exactly as given.
 */
#include "QrCode.h"

#include <qrcodegen.hpp>

#include <algorithm>
#include <cstdint>
#include <string>

namespace share {

QrCode QrCodeOf(std::string_view text) {
    QrCode out;
    try {
        // Beyond ASCII the code says its bytes are UTF-8 (ECI 26): without it a reader may
        // take them for another character set.
        const std::vector<std::uint8_t> bytes(text.begin(), text.end());
        std::vector<qrcodegen::QrSegment> segments;
        // For example, "hojd=10" is all below 0x80 and needs no ECI segment, while the two bytes
        // of "ö" in "höjd=10" do.
        const bool ascii =
            std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b < 0x80; });
        if (!ascii) {
            segments.push_back(qrcodegen::QrSegment::makeEci(26));
        }
        segments.push_back(qrcodegen::QrSegment::makeBytes(bytes));
        const qrcodegen::QrCode code =
            qrcodegen::QrCode::encodeSegments(segments, qrcodegen::QrCode::Ecc::MEDIUM);
        out.size = code.getSize();
        out.dark.resize(static_cast<std::size_t>(out.size) * static_cast<std::size_t>(out.size));
        for (int y = 0; y < out.size; ++y) {
            for (int x = 0; x < out.size; ++x) {
                out.dark[static_cast<std::size_t>(y) * static_cast<std::size_t>(out.size) +
                         static_cast<std::size_t>(x)] = code.getModule(x, y);
            }
        }
    } catch (const qrcodegen::data_too_long&) {
        // Reached when even the largest symbol at medium correction is too small; callers must
        // test size before darkAt, since dark is empty.
        out = QrCode{};
    }
    return out;
}

} // namespace share
