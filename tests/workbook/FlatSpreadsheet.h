// A spreadsheet as LibreOffice Calc holds it: the tests convert a file with soffice headless
// into a flat OpenDocument spreadsheet (.fods) and read each cell's type and value from it.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace sheettest {

struct Cell {
    std::string type;  // office:value-type: "float", "string", ... ; empty for an empty cell
    std::string value; // office:value for a number, the text of the paragraph for a string
};
using Sheet = std::vector<std::vector<Cell>>;

// The sheets of a .fods file by name; repeated rows and cells are expanded (trailing empty
// ones dropped).
std::map<std::string, Sheet> ReadFlatSpreadsheet(const std::string& fodsText);

// Converts `file` with soffice into `outFolder` as .fods (with `inFilter` as the import
// filter, e.g. "Text - txt - csv (StarCalc):9,34,76,1,,1053" for tab-separated UTF-8 text read as
// Swedish, or empty for the file's own type) under a private profile; returns the .fods text, or an
// empty text after a failure (reported to the test).
std::string ConvertWithCalc(const std::string& file, const std::string& outFolder,
                            const std::string& inFilter);

} // namespace sheettest
