/*
 * Appends a sheet's cells to the caller's string, one row at a time. begin() formats the row
 * number once and keeps its digits for the reference of each cell, so it has to come before the
 * row's cells. Numbers and texts both open their tag through cellName(), which leaves it unclosed
 * so that the style or type can follow.
 */
#include "SheetRows.h"

#include <xlsxwriter.h>

#include <cctype>
#include <charconv>
#include <cstdlib>

namespace workbook {

void SheetRows::begin(std::uint32_t row) {
    rowLength_ = static_cast<std::size_t>(std::to_chars(row_, row_ + sizeof row_, row).ptr - row_);
    xml_ += "<row r=\"";
    xml_.append(row_, rowLength_);
    xml_ += "\">";
}

void SheetRows::cellName(std::uint16_t col) {
    // The column's letters: A to Z, then AA, AB, ...
    char letters[4];
    std::size_t count = 0;
    // Letters come out last first, hence the buffer read backwards below. There is no zero digit,
    // so 1 is taken off before each division: column 27 gives c = 28, 'B', then c = 1, 'A', read
    // back as "AB".
    for (unsigned c = col + 1u; c > 0; c = (c - 1) / 26) {
        letters[count++] = static_cast<char>('A' + (c - 1) % 26);
    }
    xml_ += "<c r=\"";
    while (count > 0) {
        xml_ += letters[--count];
    }
    xml_.append(row_, rowLength_);
    xml_ += '"';
}

void SheetRows::number(std::uint16_t col, double value, std::int32_t style) {
    cellName(col);
    if (style != 0) {
        char digits[12];
        const char* end = std::to_chars(digits, digits + sizeof digits, style).ptr;
        xml_ += " s=\"";
        xml_.append(digits, static_cast<std::size_t>(end - digits));
        xml_ += '"';
    }
    xml_ += "><v>";
    // printf's "%.16G" (std::to_chars in the general style is printf's %g, digit for digit),
    // whatever the locale.
    char digits[32];
    const auto written =
        std::to_chars(digits, digits + sizeof digits, value, std::chars_format::general, 16);
    for (char* c = digits; c != written.ptr; ++c) {
        xml_ += *c == 'e' ? 'E' : *c;
    }
    xml_ += "</v></c>";
}

void SheetRows::text(std::uint16_t col, std::string_view value) {
    cellName(col);
    // The library's functions take a C string, and a string_view need not end in a null.
    scratch_.assign(value);
    bool plain = !lxw_has_control_characters(scratch_.c_str());
    for (const char c : value) {
        plain = plain && c != '&' && c != '<' && c != '>';
    }
    if (!plain) {
        // The library's own escapes: control characters as _xHHHH_, then & < > as entities.
        char* controls = lxw_has_control_characters(scratch_.c_str())
                             ? lxw_escape_control_characters(scratch_.c_str())
                             : nullptr;
        char* escaped = lxw_escape_data(controls ? controls : scratch_.c_str());
        std::free(controls);
        if (escaped) {
            scratch_.assign(escaped);
            std::free(escaped);
        }
    }
    // Without xml:space="preserve" a reader may drop spaces at either end of the text.
    const bool preserve =
        !scratch_.empty() && (std::isspace(static_cast<unsigned char>(scratch_.front())) ||
                              std::isspace(static_cast<unsigned char>(scratch_.back())));
    xml_ +=
        preserve ? " t=\"inlineStr\"><is><t xml:space=\"preserve\">" : " t=\"inlineStr\"><is><t>";
    xml_ += scratch_;
    xml_ += "</t></is></c>";
}

} // namespace workbook
