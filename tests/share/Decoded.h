// What Debian's zbarimg (zbar-tools) reads off a picture file: the text of its QR code, as a
// phone's camera would read it, or "" when it finds none.
#pragma once

#include <cstdio>
#include <string>

inline std::string QrDecoded(const std::string& picture) {
    const std::string command =
        "zbarimg --quiet --raw -Sdisable -Sqrcode.enable '" + picture + "' 2>/dev/null";
    std::string text;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
            text.append(buffer, n);
        }
        pclose(pipe);
    }
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
        text.pop_back();
    }
    return text;
}
