// The measurements as an Excel workbook (.xlsx), for a spreadsheet: the numbers as numbers
// with Swedish headings and units, a sheet with the bounce log and a sheet with charts of the
// height and the energies over time. Plain C++ over libxlsxwriter; no Qt.
#pragma once

#include "Recording.h"

#include <string>

namespace workbook {

// How the measurement rows are written: by the program into the library's workbook
// (Workbook.cpp says why), or every one through the library, as the program once did; the
// tests compare the two.
enum class RowWriting { Fast, ByLibrary };

// Writes the recording as a workbook to the file `path` (UTF-8), keeping libxlsxwriter's
// temporary files in `tempFolder`. The event texts write their numbers with
// `decimalSeparator`. Returns an empty text on success, else a Swedish description of what
// went wrong; the file may then be incomplete, so the caller writes to a name of its own and
// moves the file into place only on success.
std::string WriteWorkbook(const lesson::Recording& recording, const std::string& path,
                          const std::string& tempFolder, const std::string& decimalSeparator,
                          RowWriting rows = RowWriting::Fast);

// The names of the workbook's sheets.
inline constexpr const char* MeasurementSheet = "Mätvärden";
inline constexpr const char* BounceLogSheet = "Studslogg";
inline constexpr const char* ChartSheet = "Diagram";

} // namespace workbook
