// The measurements as an Excel workbook.
//
// An hour is 360,000 rows of 20 columns: the workbook is written in libxlsxwriter's
// constant-memory mode, so that it never holds the hour's cells in memory. Numbers go in as the
// double nearest to the simulation's value; a readout column holds the value the panel shows
// (rounded to a tenth), the exact columns the full one.
//
// Through the library the hour took 9 to 15 s, most of it printf's digits and zlib on one
// thread. So the library writes the workbook with the measurement sheet's headings and its
// last row only (the sheet's size, its formats and the charts' ranges are then its own), and
// the rows between are put into that sheet's XML afterwards: written as the library writes
// them (SheetRows.h) and deflated on several threads (DeflateBlocks.h) into a copy of the
// library's zip (ZipCopy.h).
#include "Workbook.h"

#include "CNumbers.h"
#include "DeflateBlocks.h"
#include "MeasurementColumns.h"
#include "MeasurementTable.h"
#include "SheetRows.h"
#include "ZipCopy.h"

#include <xlsxwriter.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string_view>

namespace workbook {

namespace {

using lesson::Column;
using lesson::ColumnWriting;

struct WorkbookCloser {
    void operator()(lxw_workbook* book) const {
        if (book) {
            workbook_close(book);
        }
    }
};

std::string failure(lxw_error error) {
    std::string text = "Arbetsboken kunde inte skrivas (";
    text += lxw_strerror(error);
    text += ").";
    return text;
}

// "Tid t (s)": the heading with its unit.
std::string headingOf(std::string_view heading, std::string_view unit) {
    std::string text(heading);
    if (!unit.empty()) {
        text += " (";
        text += unit;
        text += ')';
    }
    return text;
}

// The number the panel shows: the readout text read back, so that the cell holds exactly
// the rounded value the pupil saw.
double readoutNumber(Extended value) {
    const std::string text = FormatReadout(value, ".");
    double number = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), number);
    return result.ec == std::errc{} ? number : static_cast<double>(value);
}

// What a cell of the measurements holds.
struct CellValue {
    enum Kind { None, Text, Number } kind = None;
    std::string_view text; // Text: valid until the next cell
    double number = 0;     // Number
    lxw_format* format = nullptr;
};

// The zip entry of the first sheet, the measurements.
constexpr std::string_view MeasurementSheetEntry = "xl/worksheets/sheet1.xml";

// zlib's level for the measurement rows. Level 6, its default and the library's, makes an
// hour's file the size the library made (38.6 MB against 48.4) but takes 2.5 times the CPU:
// 4.3 s on one core against 2.1 (docs/speed.md); a class's laptop may have two.
constexpr int RowsLevel = 1;

// A file of the C library's, closed when it goes.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

class Writer {
public:
    Writer(const lesson::Recording& recording, const std::string& decimalSeparator, RowWriting rows)
        : recording_(recording), separator_(decimalSeparator),
          rowsByLibrary_(rows == RowWriting::ByLibrary || recording.size() < 2) {}

    std::string write(const std::string& path, const std::string& tempFolder) {
        if (rowsByLibrary_) {
            return writeByLibrary(path, tempFolder);
        }
        // The library's workbook beside the file, in the caller's folder; gone afterwards.
        const std::string base = path + ".bibliotekets.xlsx";
        std::string failed = writeByLibrary(base, tempFolder);
        if (failed.empty()) {
            failed = addRows(base, path);
        }
        std::remove(base.c_str());
        return failed;
    }

private:
    std::string writeByLibrary(const std::string& path, const std::string& tempFolder) {
        lxw_workbook_options options{};
        options.constant_memory = LXW_TRUE;
        options.tmpdir = const_cast<char*>(tempFolder.c_str()); // only read
        options.use_zip64 = LXW_FALSE;
        std::unique_ptr<lxw_workbook, WorkbookCloser> book(
            workbook_new_opt(path.c_str(), &options));
        if (!book) {
            return "Arbetsboken kunde inte skapas.";
        }
        book_ = book.get();
        lxw_doc_properties properties{};
        properties.title = const_cast<char*>("Tyngdlek – mätvärden");
        properties.author = const_cast<char*>("Tyngdlek");
        workbook_set_properties(book_, &properties);

        heading_ = workbook_add_format(book_);
        format_set_bold(heading_);
        format_set_text_wrap(heading_);
        format_set_align(heading_, LXW_ALIGN_VERTICAL_TOP);
        tenth_ = workbook_add_format(book_);
        format_set_num_format(tenth_, "0.0");
        whole_ = workbook_add_format(book_);
        format_set_num_format(whole_, "0");
        for (std::size_t i = 0; i < fixed_.size(); ++i) {
            fixed_[i] = workbook_add_format(book_);
            format_set_num_format(fixed_[i],
                                  i == 0 ? "0" : std::string("0.").append(i, '0').c_str());
        }

        lxw_worksheet* data = workbook_add_worksheet(book_, MeasurementSheet);
        lxw_worksheet* bounces = workbook_add_worksheet(book_, BounceLogSheet);
        lxw_worksheet* charts = workbook_add_worksheet(book_, ChartSheet);
        if (!data || !bounces || !charts) {
            return "Arbetsboken kunde inte skapas.";
        }
        if (const lxw_error error = writeMeasurements(data); error != LXW_NO_ERROR) {
            return failure(error);
        }
        // The styles of the rows put in later, numbered in the order the library numbers them
        // when it writes every row: by the first row's columns.
        for (const lesson::ColumnInfo& column : lesson::MeasurementColumns) {
            lxw_format* format = formatOf(column.writing);
            if (format && !rowsByLibrary_) {
                lxw_format_get_xf_index(format);
            }
        }
        if (const lxw_error error = writeBounceLog(bounces); error != LXW_NO_ERROR) {
            return failure(error);
        }
        if (const lxw_error error = writeCharts(charts); error != LXW_NO_ERROR) {
            return failure(error);
        }
        tenthStyle_ = lxw_format_get_xf_index(tenth_);
        wholeStyle_ = lxw_format_get_xf_index(whole_);
        const lxw_error closed = workbook_close(book.release());
        book_ = nullptr;
        return closed == LXW_NO_ERROR ? std::string() : failure(closed);
    }

    // The library's workbook `base` copied to `path` with the measurement rows between the
    // headings and the last row put into its sheet.
    std::string addRows(const std::string& base, const std::string& path) {
        std::string zip;
        {
            std::ifstream in(base, std::ios::binary);
            zip.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            if (!in.good() && !in.eof()) {
                return failure(LXW_ERROR_ZIP_FILE_OPERATION);
            }
        }
        ZipCopy copy;
        std::optional<std::string> sheet;
        if (!copy.read(zip) || !(sheet = copy.contents(MeasurementSheetEntry))) {
            return failure(LXW_ERROR_ZIP_FILE_OPERATION);
        }
        const std::string lastRow = "<row r=\"" + std::to_string(recording_.size() + 1) + "\"";
        const std::size_t at = sheet->find(lastRow);
        if (at == std::string::npos) {
            return failure(LXW_ERROR_ZIP_FILE_OPERATION);
        }
        std::unique_ptr<std::FILE, FileCloser> out(std::fopen(path.c_str(), "wb"));
        if (!out) {
            return failure(LXW_ERROR_CREATING_XLSX_FILE);
        }
        const bool written =
            copy.write(out.get(), MeasurementSheetEntry, RowsLevel, DeflateBlocks::ThreadsHere(),
                       [&](DeflateBlocks& blocks) { return writeRows(*sheet, at, blocks); });
        const bool closed = std::fclose(out.release()) == 0;
        return written && closed ? std::string() : failure(LXW_ERROR_ZIP_FILE_OPERATION);
    }

    // The sheet's XML up to `at`, every row but the last, and the rest of the sheet. Blocks
    // of a quarter of a megabyte: an hour's save then holds 13 MB at its peak rather than 20
    // with blocks of a megabyte, at about the same speed (docs/speed.md).
    bool writeRows(const std::string& sheet, std::size_t at, DeflateBlocks& blocks) {
        constexpr std::size_t BlockSize = 1 << 18;
        std::string block(sheet, 0, at);
        block.reserve(BlockSize + 4096);
        SheetRows rows(block);
        const std::size_t last = recording_.size() - 1;
        std::size_t index = 0;
        bool ok = true;
        lesson::ForEachMeasurementRow(
            recording_, separator_, [&](const lesson::MeasurementRow& values) {
                if (index == last) {
                    return false;
                }
                rows.begin(static_cast<std::uint32_t>(index + 2));
                for (std::size_t i = 0; i < lesson::MeasurementColumns.size(); ++i) {
                    const CellValue cell = cellOf(lesson::MeasurementColumns[i], values);
                    const auto col = static_cast<std::uint16_t>(i);
                    if (cell.kind == CellValue::Number) {
                        rows.number(col, cell.number,
                                    cell.format == tenth_   ? tenthStyle_
                                    : cell.format == whole_ ? wholeStyle_
                                                            : 0);
                    } else if (cell.kind == CellValue::Text) {
                        rows.text(col, cell.text);
                    }
                }
                rows.end();
                ++index;
                if (block.size() >= BlockSize) {
                    ok = blocks.add(std::move(block));
                    block.clear();
                    block.reserve(BlockSize + 4096);
                }
                return ok;
            });
        block.append(sheet, at, std::string::npos);
        return ok && index == last && blocks.add(std::move(block));
    }

    lxw_format* formatOf(ColumnWriting writing) const {
        return writing == ColumnWriting::Readout   ? tenth_
               : writing == ColumnWriting::Integer ? whole_
                                                   : nullptr;
    }

    lxw_error writeMeasurements(lxw_worksheet* sheet) {
        worksheet_freeze_panes(sheet, 1, 0);
        for (std::size_t i = 0; i < lesson::MeasurementColumns.size(); ++i) {
            const lesson::ColumnInfo& column = lesson::MeasurementColumns[i];
            const auto col = static_cast<lxw_col_t>(i);
            const double width = column.writing == ColumnWriting::Exact ? 22
                                 : column.column == Column::Event       ? 40
                                                                        : 12;
            worksheet_set_column(sheet, col, col, width, nullptr);
        }
        worksheet_set_row(sheet, 0, 45, nullptr);
        for (std::size_t i = 0; i < lesson::MeasurementColumns.size(); ++i) {
            const lesson::ColumnInfo& column = lesson::MeasurementColumns[i];
            const lxw_error error =
                worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(i),
                                       headingOf(column.heading, column.unit).c_str(), heading_);
            if (error != LXW_NO_ERROR) {
                return error;
            }
        }
        lxw_error error = LXW_NO_ERROR;
        const std::size_t last = recording_.size() - 1;
        std::size_t index = 0;
        lesson::ForEachMeasurementRow(
            recording_, separator_, [&](const lesson::MeasurementRow& values) {
                if (rowsByLibrary_ || index == last) {
                    const auto row = static_cast<lxw_row_t>(index + 1);
                    for (std::size_t i = 0; i < lesson::MeasurementColumns.size() && !error; ++i) {
                        error = writeCell(sheet, row, static_cast<lxw_col_t>(i),
                                          cellOf(lesson::MeasurementColumns[i], values));
                    }
                }
                ++index;
                return error == LXW_NO_ERROR;
            });
        return error;
    }

    CellValue cellOf(const lesson::ColumnInfo& column, const lesson::MeasurementRow& values) {
        CellValue cell;
        switch (column.column) {
        case Column::State:
            cell.kind = CellValue::Text;
            cell.text = values.tick.fellOff ? "paused" : "running";
            return cell;
        case Column::Body:
            cell.kind = CellValue::Text;
            cell.text = values.settings.bodyName;
            return cell;
        case Column::Event:
            cell.kind = values.event.empty() ? CellValue::None : CellValue::Text;
            cell.text = values.event;
            return cell;
        default:
            break;
        }
        const Extended value = lesson::ColumnValue(column.column, values.tick, values.settings);
        cell.number = column.writing == ColumnWriting::Readout ? readoutNumber(value)
                                                               : static_cast<double>(value);
        cell.format = formatOf(column.writing);
        if (!std::isfinite(cell.number)) {
            // A spreadsheet has no infinity: written as the text the panel would show.
            readoutText_ = FormatReadout(value, ",");
            cell.kind = CellValue::Text;
            cell.text = readoutText_;
            cell.format = nullptr;
            return cell;
        }
        cell.kind = CellValue::Number;
        return cell;
    }

    lxw_error writeCell(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t col, const CellValue& cell) {
        switch (cell.kind) {
        case CellValue::Text:
            text_.assign(cell.text);
            return worksheet_write_string(sheet, row, col, text_.c_str(), nullptr);
        case CellValue::Number:
            return worksheet_write_number(sheet, row, col, cell.number, cell.format);
        default:
            return LXW_NO_ERROR;
        }
    }

    lxw_error writeBounceLog(lxw_worksheet* sheet) {
        worksheet_freeze_panes(sheet, 1, 0);
        worksheet_set_column(sheet, 0, static_cast<lxw_col_t>(lesson::BounceLogColumns.size() - 1),
                             12, nullptr);
        for (std::size_t i = 0; i < lesson::BounceLogColumns.size(); ++i) {
            const lesson::BounceColumnInfo& column = lesson::BounceLogColumns[i];
            const lxw_error error =
                worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(i),
                                       headingOf(column.heading, column.unit).c_str(), heading_);
            if (error != LXW_NO_ERROR) {
                return error;
            }
        }
        lxw_row_t r = 1;
        for (const lesson::BounceRow& row : recording_.series().rows) {
            // A row whose ball still rises has no h_n and no ratio yet: those cells stay empty.
            const std::array<std::pair<bool, Extended>, 5> cells{{
                {true, static_cast<Extended>(row.n)},
                {true, row.t},
                {row.reachedTop, row.hTop},
                {true, row.hIdeal},
                {row.reachedTop, row.ratio},
            }};
            for (std::size_t i = 0; i < cells.size(); ++i) {
                const double number = static_cast<double>(cells[i].second);
                if (!cells[i].first || !std::isfinite(number)) {
                    continue;
                }
                const lesson::BounceColumnInfo& column = lesson::BounceLogColumns[i];
                lxw_format* format = fixed_[static_cast<std::size_t>(
                    column.writing == ColumnWriting::Fixed ? column.decimals : 0)];
                const lxw_error error =
                    worksheet_write_number(sheet, r, static_cast<lxw_col_t>(i), number, format);
                if (error != LXW_NO_ERROR) {
                    return error;
                }
            }
            ++r;
        }
        return LXW_NO_ERROR;
    }

    // One scatter chart with straight lines of the given columns against the exact time.
    lxw_chart* chartOf(const char* title, const char* axis,
                       std::initializer_list<std::pair<Column, const char*>> series) {
        lxw_chart* chart = workbook_add_chart(book_, LXW_CHART_SCATTER_STRAIGHT);
        if (!chart) {
            return nullptr;
        }
        const auto last = static_cast<lxw_row_t>(recording_.size());
        const auto time = static_cast<lxw_col_t>(lesson::ColumnIndex(Column::TimeExact));
        for (const auto& [column, name] : series) {
            lxw_chart_series* line = chart_add_series(chart, nullptr, nullptr);
            const auto col = static_cast<lxw_col_t>(lesson::ColumnIndex(column));
            chart_series_set_categories(line, MeasurementSheet, 1, time, last, time);
            chart_series_set_values(line, MeasurementSheet, 1, col, last, col);
            chart_series_set_name(line, name);
            lxw_chart_line pen{};
            pen.width = 1.25f;
            chart_series_set_line(line, &pen);
        }
        chart_title_set_name(chart, title);
        chart_axis_set_name(chart->x_axis, "Tid t (s)");
        chart_axis_set_name(chart->y_axis, axis);
        chart_legend_set_position(chart, series.size() > 1 ? LXW_CHART_LEGEND_BOTTOM
                                                           : LXW_CHART_LEGEND_NONE);
        return chart;
    }

    lxw_error writeCharts(lxw_worksheet* sheet) {
        if (recording_.empty()) {
            return worksheet_write_string(sheet, 0, 0, "Inga mätvärden att visa.", nullptr);
        }
        lxw_chart* height =
            chartOf("Höjd över tid", "Höjd h (m)", {{Column::HeightExact, "Höjd h"}});
        lxw_chart* energy = chartOf("Energi över tid", "Energi (J)",
                                    {{Column::KineticEnergyExact, "Rörelseenergi Ek"},
                                     {Column::PotentialEnergy, "Lägesenergi Ep"},
                                     {Column::TotalEnergy, "Total energi E"}});
        if (!height || !energy) {
            return LXW_ERROR_MEMORY_MALLOC_FAILED;
        }
        lxw_chart_options place{};
        place.x_scale = 2;
        place.y_scale = 1.5;
        place.x_offset = 8;
        place.y_offset = 8;
        if (const lxw_error error = worksheet_insert_chart_opt(sheet, 0, 0, height, &place);
            error != LXW_NO_ERROR) {
            return error;
        }
        return worksheet_insert_chart_opt(sheet, 23, 0, energy, &place);
    }

    const lesson::Recording& recording_;
    std::string separator_;
    bool rowsByLibrary_;
    lxw_workbook* book_ = nullptr;
    lxw_format* heading_ = nullptr;
    lxw_format* tenth_ = nullptr;
    lxw_format* whole_ = nullptr;
    std::array<lxw_format*, 4> fixed_{}; // 0 to 3 decimals
    std::int32_t tenthStyle_ = 0;
    std::int32_t wholeStyle_ = 0;
    std::string text_;
    std::string readoutText_;
};

} // namespace

std::string WriteWorkbook(const lesson::Recording& recording, const std::string& path,
                          const std::string& tempFolder, const std::string& decimalSeparator,
                          RowWriting rows) {
    // libxlsxwriter writes every number of the file (cells, column widths, the charts) with
    // the C library's printf, which follows the program's locale: "C" here, on this thread,
    // from the first cell to the closed file.
    const CNumbersOnThisThread numbers;
    if (!numbers.holds()) {
        return "Arbetsboken kunde inte skapas (talformatet kunde inte ställas in).";
    }
    return Writer(recording, decimalSeparator, rows).write(path, tempFolder);
}

} // namespace workbook
