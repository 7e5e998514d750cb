#!/usr/bin/python3
"""Writes a workbook with an independent library, for the import tests.

    write_sheet.py xlwt|openpyxl PATH < rows.json

rows.json is a list of rows, row 1 first; each row a list of cells: null
for an empty cell, a number, or a string. Exit status 3 when the library is
not installed (the test then skips that writer).
"""
import json
import sys


def main():
    writer, path = sys.argv[1], sys.argv[2]
    rows = json.load(sys.stdin)
    try:
        if writer == "xlwt":
            import xlwt
        else:
            import openpyxl
    except ImportError as e:
        print(e, file=sys.stderr)
        return 3
    if writer == "xlwt":
        book = xlwt.Workbook()
        sheet = book.add_sheet("Sayfa1")
        for r, row in enumerate(rows):
            for c, value in enumerate(row):
                if value is not None:
                    sheet.write(r, c, value)
        book.save(path)
    else:
        book = openpyxl.Workbook()
        sheet = book.active
        for r, row in enumerate(rows, start=1):
            for c, value in enumerate(row, start=1):
                if value is not None:
                    sheet.cell(row=r, column=c, value=value)
        book.save(path)
    return 0


if __name__ == "__main__":
    sys.exit(main())
