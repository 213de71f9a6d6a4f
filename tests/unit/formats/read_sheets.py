#!/usr/bin/env python3
"""Prints the cells of an exported file as JSON, read by the readers other programs use:
openpyxl for .xlsx, xlrd for .xls, the csv module (tab-separated) for anything else.
Output: a list of sheets, each a list of rows, each a list of cells; a cell is null (empty) or
[kind, value] with kind "s" text, "n" number, "d" date (ISO 8601, seconds), "b" boolean."""
import csv
import json
import sys


def cells(rows, typed):
    """Each cell as typed(cell) says: None for an empty one, else [kind, value]."""
    return [[typed(cell) for cell in row] for row in rows]


def xlsx(path):
    import openpyxl

    def typed(cell):
        if cell.value is None:
            return None
        if cell.data_type == "b":
            return ["b", bool(cell.value)]
        if cell.is_date:
            return ["d", cell.value.isoformat(timespec="seconds")]
        return ["n" if cell.data_type == "n" else "s", cell.value]

    book = openpyxl.load_workbook(path, read_only=True)
    return [cells(sheet.iter_rows(), typed) for sheet in book.worksheets]


def xls(path):
    import xlrd
    book = xlrd.open_workbook(path)

    def typed(cell):
        if cell.ctype in (xlrd.XL_CELL_EMPTY, xlrd.XL_CELL_BLANK):
            return None
        if cell.ctype == xlrd.XL_CELL_BOOLEAN:
            return ["b", bool(cell.value)]
        if cell.ctype == xlrd.XL_CELL_DATE:
            return ["d", xlrd.xldate_as_datetime(cell.value, book.datemode).isoformat(timespec="seconds")]
        return ["n" if cell.ctype == xlrd.XL_CELL_NUMBER else "s", cell.value]

    return [cells((sheet.row(r) for r in range(sheet.nrows)), typed) for sheet in book.sheets()]


def text(path):
    with open(path, newline="", encoding="utf-8") as f:
        rows = [[["s", v] if v != "" else None for v in row] for row in csv.reader(f, delimiter="\t")]
    return [rows]


path = sys.argv[1]
reader = xlsx if path.endswith(".xlsx") else xls if path.endswith(".xls") else text
json.dump(reader(path), sys.stdout)
