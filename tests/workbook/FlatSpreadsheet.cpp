/*
 * Has LibreOffice convert a spreadsheet file to flat XML, then reads that XML into cells a test
 * can compare. ConvertWithCalc runs the conversion and returns the text of the result;
 * ReadFlatSpreadsheet takes such text and gives, by sheet name, rows of cells with a type and a
 * value string. The reading is a forward search for known tags, not an XML parse, so it counts on
 * tags and attributes being spelt as the searches expect. Repeat counts are expanded, so that a
 * cell's index is its place in the sheet.
 */
#include "FlatSpreadsheet.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>

namespace sheettest {

namespace {

// The value of attribute `name` in the start tag `tag`, XML entities undone.
std::string attribute(std::string_view tag, std::string_view name) {
    // Built by appending: GCC 12 warns falsely about chains of std::string operator+.
    std::string key = " ";
    // The leading space and the closing =" make the whole name match: "office:value" is not found
    // in office:value-type="float".
    key.append(name).append("=\"");
    const std::size_t at = tag.find(key);
    if (at == std::string_view::npos) {
        // A missing attribute and an empty one look alike to the caller; repeat takes both as 1,
        // and an empty value type marks an empty cell.
        return {};
    }
    const std::size_t start = at + key.size();
    const std::size_t end = tag.find('"', start);
    return std::string(tag.substr(start, end - start));
}

// One pass, so "&amp;lt;" becomes "&lt;" and not "<". An entity outside the five, a numeric one
// included, becomes "?". Each & needs its closing semicolon.
std::string unescape(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '&') {
            out += text[i];
            continue;
        }
        const std::size_t end = text.find(';', i);
        const std::string_view entity = text.substr(i + 1, end - i - 1);
        out += entity == "amp"    ? "&"
               : entity == "lt"   ? "<"
               : entity == "gt"   ? ">"
               : entity == "quot" ? "\""
               : entity == "apos" ? "'"
                                  : "?";
        i = end;
    }
    return out;
}

// The text of a cell's paragraphs, markup removed; the file's indentation between the
// paragraphs is not part of it.
std::string textOf(std::string_view body) {
    std::string out;
    std::size_t at = 0;
    bool first = true;
    while ((at = body.find("<text:p", at)) != std::string_view::npos) {
        const std::size_t open = body.find('>', at);
        // It has no closing tag to search for, but still counts as a line: a, an empty paragraph
        // and b give "a\n\nb".
        if (body[open - 1] == '/') { // an empty paragraph
            at = open;
            out += first ? "" : "\n";
            first = false;
            continue;
        }
        const std::size_t close = body.find("</text:p>", open);
        out += first ? "" : "\n";
        first = false;
        bool inTag = false;
        for (std::size_t i = open + 1; i < close; ++i) {
            // Runs of spaces are stored as an element: text:c="3" means three, no count means one.
            // The character after "s" is compared too, so that <text:span is not taken for it. The
            // tag itself is then skipped below like other markup.
            if (body.compare(i, 8, "<text:s/") == 0 || body.compare(i, 8, "<text:s ") == 0) {
                const std::string count =
                    attribute(body.substr(i, body.find('>', i) - i), "text:c");
                out.append(count.empty() ? 1 : static_cast<std::size_t>(std::atoi(count.c_str())),
                           ' ');
            }
            if (body[i] == '<') {
                inTag = true;
            } else if (body[i] == '>') {
                inTag = false;
            } else if (!inTag) {
                out += body[i];
            }
        }
        at = close;
    }
    // Entities are undone only after the tags are gone; otherwise a "&lt;" in the text would be
    // taken for the start of a tag.
    return unescape(out);
}

int repeat(std::string_view tag, std::string_view name) {
    const std::string count = attribute(tag, name);
    return count.empty() ? 1 : std::atoi(count.c_str());
}

} // namespace

std::map<std::string, Sheet> ReadFlatSpreadsheet(const std::string& text) {
    std::map<std::string, Sheet> sheets;
    std::size_t at = 0;
    // The space after the name keeps rows, cells and columns, which begin with the same letters,
    // from matching.
    while ((at = text.find("<table:table ", at)) != std::string::npos) {
        const std::size_t tagEnd = text.find('>', at);
        const std::string name =
            unescape(attribute(std::string_view(text).substr(at, tagEnd - at), "table:name"));
        const std::size_t end = text.find("</table:table>", tagEnd);
        Sheet& sheet = sheets[name];
        std::size_t row = tagEnd;
        while ((row = text.find("<table:table-row", row)) != std::string::npos && row < end) {
            const std::size_t rowTagEnd = text.find('>', row);
            const std::string_view rowTag = std::string_view(text).substr(row, rowTagEnd - row);
            const std::size_t rowEnd = text.find("</table:table-row>", rowTagEnd);
            std::vector<Cell> cells;
            std::size_t cell = rowTagEnd;
            while ((cell = text.find("<table:", cell)) != std::string::npos && cell < rowEnd) {
                // Covered cells, those hidden under a merged one, are kept as well, so the cells
                // to their right stay in their columns.
                const bool plain = text.compare(cell, 17, "<table:table-cell") == 0;
                const bool covered = text.compare(cell, 25, "<table:covered-table-cell") == 0;
                if (!plain && !covered) {
                    ++cell;
                    continue;
                }
                const std::size_t cellTagEnd = text.find('>', cell);
                const std::string_view cellTag =
                    std::string_view(text).substr(cell, cellTagEnd - cell);
                Cell value;
                value.type = attribute(cellTag, "office:value-type");
                std::size_t next = cellTagEnd + 1;
                if (text[cellTagEnd - 1] != '/') {
                    const std::size_t cellEnd = text.find(
                        plain ? "</table:table-cell>" : "</table:covered-table-cell>", cellTagEnd);
                    if (value.type == "string") {
                        value.value = textOf(std::string_view(text).substr(
                            cellTagEnd + 1, cellEnd - cellTagEnd - 1));
                    }
                    next = cellEnd;
                }
                // Numbers come from the attribute, not from the paragraph, which holds them as
                // displayed. Other types than these and strings keep their type with an empty
                // value.
                if (value.type == "float" || value.type == "percentage") {
                    value.value = attribute(cellTag, "office:value");
                }
                const int count = repeat(cellTag, "table:number-columns-repeated");
                // A row ends in a run of empty cells up to the sheet's last column.
                if (!(value.type.empty() && count > 1000)) {
                    cells.insert(cells.end(), static_cast<std::size_t>(count), value);
                }
                cell = next;
            }
            // A row ends at its last typed cell, so rows differ in length and a reader must check
            // the size before indexing.
            while (!cells.empty() && cells.back().type.empty()) {
                cells.pop_back();
            }
            const int rows = repeat(rowTag, "table:number-rows-repeated");
            // Blank rows between filled ones are kept to hold the row numbers; only an empty run
            // of more than 1000 is left out.
            if (!(cells.empty() && rows > 1000)) {
                sheet.insert(sheet.end(), static_cast<std::size_t>(rows), cells);
            }
            row = rowEnd;
        }
        while (!sheet.empty() && sheet.back().empty()) {
            sheet.pop_back();
        }
        at = end;
    }
    return sheets;
}

std::string ConvertWithCalc(const std::string& file, const std::string& outFolder,
                            const std::string& inFilter) {
    namespace fs = std::filesystem;
    const fs::path profile = fs::path(outFolder) / "profile";
    std::string command = "soffice --headless --norestore \"-env:UserInstallation=file://";
    command.append(profile.string()).append("\"");
    if (!inFilter.empty()) {
        command.append(" \"--infilter=").append(inFilter).append("\"");
    }
    command.append(" --convert-to fods --outdir '").append(outFolder).append("' '");
    command.append(file).append("' >'").append(outFolder).append("/soffice.log' 2>&1");
    const int status = std::system(command.c_str());
    // The check does not stop the function: after a failed run with no file to read, the result is
    // an empty string, which ReadFlatSpreadsheet turns into an empty map.
    EXPECT_EQ(status, 0) << command;
    // Only the last extension is replaced: "a.b.csv" is looked for as "a.b.fods".
    const fs::path converted = fs::path(outFolder) / fs::path(file).stem().concat(".fods");
    std::ifstream in(converted, std::ios::binary);
    EXPECT_TRUE(in) << "soffice wrote no " << converted;
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

} // namespace sheettest
