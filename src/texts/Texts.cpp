/*
 * Expands numbered placeholders in one pass; the overload taking a Text looks up its Swedish
 * string and hands it to the other.
 */
#include "Texts.h"

#include <vector>

namespace texts {

std::string Fill(std::string_view text, std::initializer_list<std::string_view> arguments) {
    const std::vector<std::string_view> given(arguments);
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
            const std::size_t index = static_cast<std::size_t>(text[i + 1] - '1');
            // With one argument, "%2" gives index 1, fails here and is copied unchanged. Inserted
            // arguments are not scanned for placeholders.
            if (index < given.size()) {
                out += given[index];
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

std::string Fill(Text text, std::initializer_list<std::string_view> arguments) {
    return Fill(Swedish(text), arguments);
}

} // namespace texts
