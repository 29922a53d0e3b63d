#!/usr/bin/env python3
"""The measurements' sheet of a saved workbook as LibreOffice Calc read it (a flat OpenDocument
spreadsheet from soffice --convert-to fods): every numeric column came in as numbers, and the
exact time of each tick is its number times 10 ms, fraction and all (a number written with a
decimal comma came in cut at the comma, 0.57 s as 0).

Usage: workbook-numbers.py FILE.fods
Prints what it found; exits 1 when the sheet is not as it should be."""
import sys
import xml.etree.ElementTree as ET

NS = {
    "table": "urn:oasis:names:tc:opendocument:xmlns:table:1.0",
    "office": "urn:oasis:names:tc:opendocument:xmlns:office:1.0",
}
T = "{%s}" % NS["table"]
O = "{%s}" % NS["office"]
SHEET = "Mätvärden"
NUMERIC = [0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13, 14]  # all but state and the texts
TICK, T_EXACT = 0, 7


def rows_of(table):
    for row in table.iter(T + "table-row"):
        cells = []
        for cell in row:
            if cell.tag not in (T + "table-cell", T + "covered-table-cell"):
                continue
            repeat = int(cell.get(T + "number-columns-repeated", "1"))
            cells.extend([(cell.get(O + "value-type"), cell.get(O + "value"))] * min(repeat, 64))
        for _ in range(min(int(row.get(T + "number-rows-repeated", "1")), 2)):
            yield cells


def main():
    tables = {t.get(T + "name"): t for t in ET.parse(sys.argv[1]).iter(T + "table")}
    if SHEET not in tables:
        print("no sheet %r (sheets: %s)" % (SHEET, ", ".join(tables)))
        return 1
    rows = [r for r in rows_of(tables[SHEET]) if any(t for t, _ in r)]
    data = rows[1:]
    if len(data) < 100:
        print("only %d rows of measurements" % len(data))
        return 1
    bad = []
    for n, row in enumerate(data, start=2):
        for c in NUMERIC:
            kind, value = row[c] if c < len(row) else (None, None)
            if kind != "float":
                bad.append("row %d column %d came in as %s, not a number" % (n, c + 1, kind))
                continue
        if not bad or len(bad) < 5:
            try:
                tick = float(row[TICK][1])
                t = float(row[T_EXACT][1])
            except (TypeError, ValueError, IndexError):
                bad.append("row %d: no tick or time" % n)
                continue
            if abs(t - tick / 100) > 1e-9:
                bad.append("row %d: tick %g but exact time %r s" % (n, tick, row[T_EXACT][1]))
        if len(bad) >= 5:
            break
    if bad:
        print("\n".join(bad))
        return 1
    print("%d rows, every number a number; the last tick %s at %s s"
          % (len(data), data[-1][TICK][1], data[-1][T_EXACT][1]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
