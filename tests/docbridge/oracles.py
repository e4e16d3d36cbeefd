#!/usr/bin/python3
"""Reads what Docbridge wrote with independent readers and prints each
file's first table as JSON: {"path": [[cell, ...], ...], ...}.

Usage: oracles.py FORMAT=PATH ... with FORMAT one of xlsx, ods, docx, odt,
csv, vcf. Used by the format tests; Debian's python3-openpyxl, python3-odf,
python3-docx and python3-vobject.
"""
import csv
import json
import sys


def xlsx(path):
    import openpyxl
    book = openpyxl.load_workbook(path, read_only=True)
    sheet = book.worksheets[0]
    return [["" if v is None else str(v) for v in row] for row in sheet.iter_rows(values_only=True)]


def odf_rows(table):
    from odf import teletype
    from odf.namespaces import TABLENS
    from odf.table import TableCell, TableRow
    rows = []
    for row in table.getElementsByType(TableRow):
        cells = []
        for cell in row.getElementsByType(TableCell):
            repeat = int(cell.getAttrNS(TABLENS, "number-columns-repeated") or 1)
            paragraphs = [teletype.extractText(p) for p in cell.childNodes if p.qname[1] == "p"]
            cells.extend(["\n".join(paragraphs)] * repeat)
        rows.append(cells)
    return rows


def ods(path):
    from odf.opendocument import load
    from odf.table import Table
    return odf_rows(load(path).spreadsheet.getElementsByType(Table)[0])


def odt(path):
    from odf.opendocument import load
    from odf.table import Table
    return odf_rows(load(path).text.getElementsByType(Table)[0])


def docx(path):
    import docx as python_docx
    from docx.table import _Cell
    table = python_docx.Document(path).tables[0]
    # Row by row through the table's own elements: python-docx's row.cells
    # lays out the whole grid for every row.
    return [[_Cell(tc, table).text for tc in tr.tc_lst] for tr in table._tbl.tr_lst]


def csv_rows(path):
    with open(path, encoding="utf-8-sig", newline="") as f:
        return [row for row in csv.reader(f, delimiter=";")]


def vcf(path):
    import vobject
    rows = []
    with open(path, encoding="utf-8") as f:
        for card in vobject.readComponents(f.read()):
            c = card.contents
            label = c["label"][0].value if "label" in c else ""
            street = c["adr"][0].value.street if "adr" in c else ""
            n = c["n"][0].value
            rows.append([c["fn"][0].value, label, street, c["tel"][0].value if "tel" in c else "",
                         c["note"][0].value if "note" in c else "", n.family, n.given, n.additional])
    return rows


READERS = {"xlsx": xlsx, "ods": ods, "odt": odt, "docx": docx, "csv": csv_rows, "vcf": vcf}

if __name__ == "__main__":
    out = {}
    for arg in sys.argv[1:]:
        kind, path = arg.split("=", 1)
        out[path] = READERS[kind](path)
    json.dump(out, sys.stdout, ensure_ascii=False)
