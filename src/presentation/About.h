// What "Om Tyngdlek" says of the program itself, decided once for both front ends: its version,
// its licence, where its source is, and, in the window, where the page's accessibility
// statement is (the page links it below its text). The version is CMake's PROJECT_VERSION, the
// source's address the build option TYNGDLEK_SOURCE_URL; the words are the catalogue's
// (src/texts/sections/About.inc).
#pragma once

#include <string>
#include <string_view>

namespace presentation {

// The program's version, as the project declares it ("1.0.0.2").
std::string ProgramVersion();

// Where the build was told the source is published; empty where it was not.
std::string BuiltSourceAddress();

enum class AboutFor { Window, Page };

// The lines on the program itself, joined by line ends: for the page its version first (the
// window's text has it in its title line); the licence; the source's address, or without one
// how to get the source; for the window the accessibility statement, at the page's address
// where that is a web address (the teacher gives it under "Dela uppställning…"), else where to
// find it.
std::string AboutLines(AboutFor where, std::string_view sourceAddress,
                       std::string_view pageAddress = {});

// The statement beside the page at `pageAddress` (a web address, with or without the page's
// file name, query or fragment); empty for any other address.
std::string StatementAddress(std::string_view pageAddress);

} // namespace presentation
