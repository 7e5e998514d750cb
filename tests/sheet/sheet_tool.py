#!/usr/bin/python3
"""Independent check of the spreadsheet writers, and sample files for the readers.

  sheet_tool.py dump FILE [--head N] [--tail N]   print the workbook as JSON
  sheet_tool.py values FILE                       the first sheet of an .xls, values only
  sheet_tool.py make-xlsx FILE                    write a sample workbook with openpyxl
  sheet_tool.py make-broken-xlsx FILE             a zip whose workbook part is not XML

.xls files are read with xlrd, .xlsx files with openpyxl. Cells come out as
null (empty), {"s": text}, {"n": number, "f": format}, {"d": [y, m, d, H, M, S],
"f": format} or {"b": bool}; header text cells in bold carry "bold": true.
"""
import datetime
import json
import sys
import zipfile


def pick_rows(nrows, head, tail):
    if head is None and tail is None:
        return list(range(nrows))
    rows = set(range(min(head or 0, nrows)))
    rows.update(range(max(0, nrows - (tail or 0)), nrows))
    return sorted(rows)


def date_tuple(v):
    if isinstance(v, datetime.datetime):
        return [v.year, v.month, v.day, v.hour, v.minute, v.second]
    if isinstance(v, datetime.date):
        return [v.year, v.month, v.day, 0, 0, 0]
    if isinstance(v, datetime.time):
        return [0, 0, 0, v.hour, v.minute, v.second]
    raise ValueError(repr(v))


def dump_xls(path, head, tail):
    import xlrd
    book = xlrd.open_workbook(path, formatting_info=True)
    sheets = []
    for sh in book.sheets():
        rows = {}
        for r in pick_rows(sh.nrows, head, tail):
            out = []
            for c in range(sh.ncols):
                cell = sh.cell(r, c)
                xf = book.xf_list[cell.xf_index]
                fmt = book.format_map[xf.format_key].format_str
                if cell.ctype in (xlrd.XL_CELL_EMPTY, xlrd.XL_CELL_BLANK):
                    out.append(None)
                elif cell.ctype == xlrd.XL_CELL_TEXT:
                    v = {"s": cell.value}
                    if book.font_list[xf.font_index].bold:
                        v["bold"] = True
                    out.append(v)
                elif cell.ctype == xlrd.XL_CELL_NUMBER:
                    out.append({"n": float(cell.value), "f": fmt})
                elif cell.ctype == xlrd.XL_CELL_DATE:
                    t = xlrd.xldate_as_tuple(cell.value, book.datemode)
                    out.append({"d": list(t), "f": fmt})
                elif cell.ctype == xlrd.XL_CELL_BOOLEAN:
                    out.append({"b": bool(cell.value)})
                else:
                    out.append({"e": cell.value})
            rows[str(r)] = out
        widths = [sh.colinfo_map[c].width / 256.0 if c in sh.colinfo_map else None
                  for c in range(sh.ncols)]
        sheets.append({"name": sh.name, "nrows": sh.nrows, "ncols": sh.ncols,
                       "rows": rows, "widths": widths})
    return {"sheets": sheets}


def values_xls(path):
    """The cells of the first worksheet as xlrd reads them without formatting
    details, so that hand-built files need no fonts or styles: null, {"s": text},
    {"n": number}, {"d": [y, m, d, H, M, S]}, {"b": bool} or {"e": "#DIV/0!"}."""
    import xlrd
    book = xlrd.open_workbook(path)
    sh = book.sheet_by_index(0)
    rows = []
    for r in range(sh.nrows):
        out = []
        for c in range(sh.ncols):
            cell = sh.cell(r, c)
            if cell.ctype in (xlrd.XL_CELL_EMPTY, xlrd.XL_CELL_BLANK):
                out.append(None)
            elif cell.ctype == xlrd.XL_CELL_TEXT:
                out.append({"s": cell.value})
            elif cell.ctype == xlrd.XL_CELL_NUMBER:
                out.append({"n": float(cell.value)})
            elif cell.ctype == xlrd.XL_CELL_DATE:
                out.append({"d": list(xlrd.xldate_as_tuple(cell.value, book.datemode))})
            elif cell.ctype == xlrd.XL_CELL_BOOLEAN:
                out.append({"b": bool(cell.value)})
            else:
                out.append({"e": xlrd.error_text_from_code.get(cell.value, "?")})
        rows.append(out)
    return {"nrows": sh.nrows, "ncols": sh.ncols, "rows": rows}


def dump_xlsx(path, head, tail):
    import openpyxl
    from openpyxl.utils import get_column_letter
    book = openpyxl.load_workbook(path)
    sheets = []
    for sh in book.worksheets:
        nrows, ncols = sh.max_row, sh.max_column
        if nrows == 1 and ncols == 1 and sh.cell(row=1, column=1).value is None:
            nrows = ncols = 0
        rows = {}
        for r in pick_rows(nrows, head, tail):
            out = []
            for c in range(ncols):
                cell = sh.cell(row=r + 1, column=c + 1)
                v = cell.value
                if v is None:
                    out.append(None)
                elif isinstance(v, bool):
                    out.append({"b": v})
                elif isinstance(v, str):
                    d = {"s": v}
                    if cell.font is not None and cell.font.b:
                        d["bold"] = True
                    out.append(d)
                elif isinstance(v, (datetime.datetime, datetime.date, datetime.time)):
                    out.append({"d": date_tuple(v), "f": cell.number_format})
                else:
                    out.append({"n": float(v), "f": cell.number_format})
            rows[str(r)] = out
        widths = []
        for c in range(ncols):
            dim = sh.column_dimensions.get(get_column_letter(c + 1))
            widths.append(dim.width if dim is not None and dim.customWidth else None)
        sheets.append({"name": sh.title, "nrows": nrows, "ncols": ncols,
                       "rows": rows, "widths": widths})
    return {"sheets": sheets}


def make_xlsx(path):
    import openpyxl
    book = openpyxl.Workbook()
    sh = book.active
    sh.title = "Ürünler"
    sh.append(["Barkod", "Ürün Adı", "Fiyat", "Tarih", "Saat", "Zaman", "Miktar", "Onay"])
    sh.append(["8690000000001", "ÇĞİÖŞÜ çğıöşü", 12.5,
               datetime.datetime(2024, 2, 29), datetime.time(13, 45, 30),
               datetime.datetime(2023, 12, 31, 23, 59, 59), 3, True])
    sh.append([8690000000002, "  boşluklu  ", -0.001, None, None, None, 1234567.891, False])
    sh.append([])
    sh.append(["iki\nsatır", None, 12345678.123456])
    sh.cell(row=2, column=4).number_format = "dd.mm.yyyy"
    sh.cell(row=2, column=5).number_format = "hh:mm:ss"
    sh.cell(row=2, column=6).number_format = "dd.mm.yyyy hh:mm:ss"
    other = book.create_sheet("İkinci")
    other["A1"] = "başka sayfa"
    book.save(path)


def make_broken_xlsx(path):
    with zipfile.ZipFile(path, "w") as z:
        z.writestr("[Content_Types].xml", "<Types/>")
        z.writestr("_rels/.rels",
                   '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/'
                   'relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats'
                   '.org/officeDocument/2006/relationships/officeDocument" '
                   'Target="xl/workbook.xml"/></Relationships>')
        z.writestr("xl/workbook.xml", "<workbook><sheets><sheet name='a' <<< kırık")


def main(argv):
    if len(argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    command, path = argv[1], argv[2]
    if command == "dump":
        head = tail = None
        args = argv[3:]
        while args:
            if args[0] == "--head":
                head = int(args[1])
            elif args[0] == "--tail":
                tail = int(args[1])
            else:
                raise SystemExit("unknown option " + args[0])
            args = args[2:]
        dump = dump_xls if path.lower().endswith(".xls") else dump_xlsx
        json.dump(dump(path, head, tail), sys.stdout, ensure_ascii=False)
    elif command == "values":
        json.dump(values_xls(path), sys.stdout, ensure_ascii=False)
    elif command == "make-xlsx":
        make_xlsx(path)
    elif command == "make-broken-xlsx":
        make_broken_xlsx(path)
    else:
        print(__doc__, file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
