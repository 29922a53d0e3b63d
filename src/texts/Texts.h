// The program's own texts, in Swedish, each under a name that says what it is. Both front ends
// take every word a pupil reads or hears from here: the window through platform's qText(), the
// page through the WebAssembly's texts(), and the model's refusals through Fill(). The entries
// are in sections/, one file for each part of the program, gathered by TextSections.inc.
//
// A placeholder %1 … %9 in a text is filled by the caller (Qt's QString::arg, the page's
// fill(), Fill() here). A second language would be a second column of this table, chosen once
// at start; the views ask by name and would not change.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

// Qt's moc reads the headers of the window's classes, some of which include this one, and cannot
// read the sections' lines; it needs nothing of them.
#ifndef Q_MOC_RUN

namespace texts {

enum class Text : int {
#define TYNGDLEK_TEXT(name, swedish) name,
#include "TextSections.inc"
#undef TYNGDLEK_TEXT
};

struct Entry {
    std::string_view name;    // the text's name, as the page's scripts ask for it
    std::string_view swedish; // the text itself, UTF-8
};

inline constexpr Entry Catalogue[] = {
#define TYNGDLEK_TEXT(name, swedish) Entry{#name, swedish},
#include "TextSections.inc"
#undef TYNGDLEK_TEXT
};

inline constexpr std::size_t TextCount = sizeof(Catalogue) / sizeof(Catalogue[0]);

constexpr std::string_view Swedish(Text text) {
    return Catalogue[static_cast<std::size_t>(text)].swedish;
}

// The text with %1 … %9 replaced by the arguments, in order; a placeholder without an argument
// stays as it stands.
std::string Fill(Text text, std::initializer_list<std::string_view> arguments);
std::string Fill(std::string_view text, std::initializer_list<std::string_view> arguments);

} // namespace texts

#endif // Q_MOC_RUN
