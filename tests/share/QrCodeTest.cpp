// A set-up's QR code read back by a real decoder (zbarimg, Debian's zbar-tools), as a phone's
// camera reads it off the projector.
#include "QrCode.h"
#include "Decoded.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// The code as a black-and-white picture (PBM), each module `scale` pixels, with its quiet
// zone.
std::filesystem::path writePicture(const share::QrCode& code, int scale) {
    const int side = (code.size + 2 * share::QuietZone) * scale;
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       ("tyngdlek-qr-" + std::to_string(std::rand()) + ".pbm");
    std::ofstream out(path);
    out << "P1\n" << side << ' ' << side << '\n';
    for (int py = 0; py < side; ++py) {
        for (int px = 0; px < side; ++px) {
            const int x = px / scale - share::QuietZone;
            const int y = py / scale - share::QuietZone;
            const bool dark =
                x >= 0 && y >= 0 && x < code.size && y < code.size && code.darkAt(x, y);
            out << (dark ? '1' : '0');
        }
        out << '\n';
    }
    return path;
}

TEST(QrCode, ADecoderReadsTheLinkBack) {
    const std::string links[] = {
        "https://skolan.example/fysik/tyngdlek/?kropp=Tellus/M%C3%A5nen&studsfaktor=70&massa=1&"
        "skala=20&hojd=10&paus",
        "kropp=Mars&hojd=10",
        // Characters beyond ASCII, as a link copied from a browser's address bar may hold them.
        "https://skolan.example/tyngdlek/?kropp=Tellus/Månen&höjd=2,5",
    };
    for (const std::string& link : links) {
        const share::QrCode code = share::QrCodeOf(link);
        ASSERT_GT(code.size, 20) << link;
        ASSERT_EQ(code.dark.size(), static_cast<std::size_t>(code.size * code.size));
        const std::filesystem::path picture = writePicture(code, 4);
        EXPECT_EQ(QrDecoded(picture.string()), link);
        std::filesystem::remove(picture);
    }
}

TEST(QrCode, TooLongATextGivesNoCode) {
    EXPECT_EQ(share::QrCodeOf(std::string(8000, 'x')).size, 0);
    EXPECT_TRUE(share::QrCodeOf(std::string(8000, 'x')).dark.empty());
}

} // namespace
