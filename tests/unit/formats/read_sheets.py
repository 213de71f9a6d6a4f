#!/usr/bin/env python3
"""Prints the cells of an exported file as JSON, read by the readers other programs use:
openpyxl for .xlsx, xlrd for .xls, the csv module (tab-separated) for anything else.
Output: a list of sheets, each a list of rows, each a list of cells; a cell is null (empty) or
[kind, value] with kind "s" text, "n" number, "d" date (ISO 8601, seconds), "b" boolean."""
import csv
import json
import sys


def xlsx(path):
    import openpyxl
    book = openpyxl.load_workbook(path, read_only=True)
    sheets = []
    for sheet in book.worksheets:
        rows = []
        for row in sheet.iter_rows():
            cells = []
            for cell in row:
                if cell.value is None:
                    cells.append(None)
                elif cell.data_type == "b":
                    cells.append(["b", bool(cell.value)])
                elif cell.is_date:
                    cells.append(["d", cell.value.isoformat(timespec="seconds")])
                elif cell.data_type == "n":
                    cells.append(["n", cell.value])
                else:
                    cells.append(["s", cell.value])
            rows.append(cells)
        sheets.append(rows)
    return sheets


def xls(path):
    import xlrd
    book = xlrd.open_workbook(path)
    sheets = []
    for sheet in book.sheets():
        rows = []
        for r in range(sheet.nrows):
            cells = []
            for cell in sheet.row(r):
                if cell.ctype in (xlrd.XL_CELL_EMPTY, xlrd.XL_CELL_BLANK):
                    cells.append(None)
                elif cell.ctype == xlrd.XL_CELL_BOOLEAN:
                    cells.append(["b", bool(cell.value)])
                elif cell.ctype == xlrd.XL_CELL_DATE:
                    moment = xlrd.xldate_as_datetime(cell.value, book.datemode)
                    cells.append(["d", moment.isoformat(timespec="seconds")])
                elif cell.ctype == xlrd.XL_CELL_NUMBER:
                    cells.append(["n", cell.value])
                else:
                    cells.append(["s", cell.value])
            rows.append(cells)
        sheets.append(rows)
    return sheets


def text(path):
    with open(path, newline="", encoding="utf-8") as f:
        rows = [[["s", v] if v != "" else None for v in row] for row in csv.reader(f, delimiter="\t")]
    return [rows]


path = sys.argv[1]
reader = xlsx if path.endswith(".xlsx") else xls if path.endswith(".xls") else text
json.dump(reader(path), sys.stdout)
