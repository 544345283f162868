#!/usr/bin/python3
# Writes SpreadsheetStudents.xls, the binary workbook fixture of the spreadsheet reader tests
# (Debian package python3-xlwt), whose first sheet matches the .xlsx the tests write themselves, and
# SpreadsheetNumberedStudents.xls, a class list whose columns stand where their titles say.
import struct

import xlwt
from xlwt import BIFFRecords

# xlwt stores no result with a formula; store the one the spreadsheet program would have cached.
CACHED = {(5, 2): 104.0}


def formula_with_result(self, row, col, xf_index, rpn, calc_flags=0):
    self._rec_data = struct.pack("<3HdHL", row, col, xf_index, CACHED[(row, col)], calc_flags & 3, 0) + rpn


BIFFRecords.FormulaRecord.__init__ = formula_with_result

book = xlwt.Workbook(encoding="utf-8")
sheet = book.add_sheet("学生")
date = xlwt.easyxf(num_format_str="YYYY-MM-DD")
rows = [
    ("考号", "姓名", "班级"),
    ("0101", "张三", 1),
    (102, "李,四", 2),
    (20230101001, "王\n五", "03"),
    (2.5, " 赵六 ", None),
    ("0606", "钱七", xlwt.Formula("100+4")),
    (None, "孙八", 5),
    ("0808", "周九", 6),
]
for r, row in enumerate(rows):
    for c, value in enumerate(row):
        if value is not None:
            sheet.write(r, c, value)
sheet.write(4, 2, 45000, date)
book.add_sheet("其他").write(0, 0, "别的表")
book.save("SpreadsheetStudents.xls")

book = xlwt.Workbook(encoding="utf-8")
sheet = book.add_sheet("学生")
rows = [
    ("序号", "学号", "姓名", "性别", "班级"),
    (1, 20240301, "王芳", "女", 3),
    (2, "20240302", "李明", "男", "03"),
]
for r, row in enumerate(rows):
    for c, value in enumerate(row):
        sheet.write(r, c, value)
book.save("SpreadsheetNumberedStudents.xls")
