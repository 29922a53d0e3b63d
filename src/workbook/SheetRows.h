// Rows of a worksheet's XML, written as libxlsxwriter writes them in its constant-memory mode
// (Debian's 1.1.4): `<row r="2">`, a number as `<c r="B2" s="3"><v>172.3</v></c>` with
// printf's "%.16G" digits, a text as an inline string, escaped by the library's own functions.
// The workbook's measurement rows are written this way, straight into the sheet's deflated
// XML, rather than cell by cell through the library's printf and its temporary file. (The
// Windows build's library writes its own cells, the headings and the last row, with the
// shortest digits that read back as the same double, where %.16G may round off the 17th.)
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace workbook {

class SheetRows {
public:
    explicit SheetRows(std::string& xml) : xml_(xml) {}

    // Starts row `row` (counted from 1, as the sheet names it).
    void begin(std::uint32_t row);
    // A number in column `col` (from 0) with the style `style` (0: none). Finite numbers only.
    void number(std::uint16_t col, double value, std::int32_t style);
    // A text in column `col`, not empty.
    void text(std::uint16_t col, std::string_view value);
    void end() { xml_ += "</row>"; }

private:
    void cellName(std::uint16_t col);

    std::string& xml_;
    char row_[12] = {};
    std::size_t rowLength_ = 0;
    std::string scratch_;
};

} // namespace workbook
