#include "Texts.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct FillCase {
    const char* text;
    std::initializer_list<std::string_view> values;
    const char* expected;
};

TEST(TextsFill, PutsEachValueInItsPlaceholder) {
    const FillCase cases[] = {
        {"Höjden måste vara mellan %1 och %2 m.",
         {"0", "27,2"},
         "Höjden måste vara mellan 0 och 27,2 m."},
        {"%2 före %1", {"a", "b"}, "b före a"},
        {"%1%1", {"x"}, "xx"},
        // A placeholder without a value, a lone %, and %0 stay as they stand.
        {"%1 och %2", {"ett"}, "ett och %2"},
        {"100 %", {"x"}, "100 %"},
        {"%0 %", {}, "%0 %"},
        // A value that itself holds a placeholder is not filled again.
        {"%1 %2", {"%2", "b"}, "%2 b"},
    };
    for (const FillCase& c : cases) {
        EXPECT_EQ(texts::Fill(std::string_view(c.text), c.values), c.expected) << c.text;
    }
}

// Every entry has a name and a text, and the text is well-formed UTF-8 (the page receives it as
// a JavaScript string, the window as a QString: a broken byte would show as a replacement mark).
TEST(TextsCatalogue, EveryEntryIsNamedAndWellFormed) {
    for (const texts::Entry& entry : texts::Catalogue) {
        SCOPED_TRACE(std::string(entry.name));
        EXPECT_FALSE(entry.name.empty());
        EXPECT_FALSE(entry.swedish.empty());
        const std::string_view s = entry.swedish;
        for (std::size_t i = 0; i < s.size();) {
            const auto lead = static_cast<unsigned char>(s[i]);
            const std::size_t length = lead < 0x80           ? 1
                                       : (lead >> 5) == 0x6  ? 2
                                       : (lead >> 4) == 0xE  ? 3
                                       : (lead >> 3) == 0x1E ? 4
                                                             : 0;
            ASSERT_NE(length, 0u) << "byte " << i;
            ASSERT_LE(i + length, s.size()) << "byte " << i;
            for (std::size_t k = 1; k < length; ++k) {
                ASSERT_EQ(static_cast<unsigned char>(s[i + k]) >> 6, 0x2u) << "byte " << i + k;
            }
            i += length;
        }
    }
}

TEST(TextsCatalogue, AsksByNameInTheCataloguesOrder) {
    EXPECT_EQ(texts::Swedish(texts::Text::ProgramName), "Tyngdlek");
    EXPECT_EQ(texts::Catalogue[static_cast<std::size_t>(texts::Text::ProgramName)].name,
              "ProgramName");
}

} // namespace
