// A QR code of a text (a set-up's link), as a square of dark and light modules, for the
// front ends to draw: the desktop's share dialog and the page's. Made with the qrcodegen
// library (Debian's qr-code-generator), medium error correction, so that a code shown on a
// projector is read from the back of a classroom even with a reflection across it. Plain C++.
#pragma once

#include <string_view>
#include <vector>

namespace share {

struct QrCode {
    int size = 0;           // modules across (and down); 0 when the text does not fit a code
    std::vector<bool> dark; // size * size, row by row from the top left
    bool darkAt(int x, int y) const {
        return dark[static_cast<std::size_t>(y) * static_cast<std::size_t>(size) +
                    static_cast<std::size_t>(x)];
    }
};

// The light margin round a code that a reader needs, in modules.
inline constexpr int QuietZone = 4;

// The code of a UTF-8 text, or size 0 when the text is too long for any QR code.
QrCode QrCodeOf(std::string_view text);

} // namespace share
