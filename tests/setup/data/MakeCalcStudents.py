#!/usr/bin/python3
# Writes the rosters of the student import tests that a spreadsheet program saves itself: each is typed
# as flat ODF and saved as .xlsx and as .xls by LibreOffice Calc (Debian package libreoffice-calc-nogui),
# in this folder.
import os
import subprocess
import tempfile
from xml.sax.saxutils import escape

HEAD = '''<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" xmlns:number="urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0" xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
<office:automatic-styles>
<number:number-style style:name="N0000"><number:number number:decimal-places="0" number:min-integer-digits="4"/></number:number-style>
<style:style style:name="zeros" style:family="table-cell" style:data-style-name="N0000"/>
</office:automatic-styles>
<office:body><office:spreadsheet><table:table table:name="学生">
'''
TAIL = '</table:table></office:spreadsheet></office:body></office:document>\n'

def cell(value):
    if value is None:
        return '<table:table-cell/>'
    if isinstance(value, tuple):  # (number, "zeros"): a number shown through a 0000 format
        number, style = value
        return f'<table:table-cell table:style-name="{style}" office:value-type="float" office:value="{number}"><text:p>{number:04d}</text:p></table:table-cell>'
    if isinstance(value, (int, float)):
        return f'<table:table-cell office:value-type="float" office:value="{value}"><text:p>{value}</text:p></table:table-cell>'
    return f'<table:table-cell office:value-type="string"><text:p>{escape(value)}</text:p></table:table-cell>'

def write(name, rows):
    here = os.path.dirname(os.path.abspath(__file__))
    with tempfile.TemporaryDirectory() as folder:
        typed = os.path.join(folder, name + '.fods')
        with open(typed, 'w', encoding='utf-8') as out:
            out.write(HEAD)
            for row in rows:
                out.write('<table:table-row>' + ''.join(cell(v) for v in row) + '</table:table-row>\n')
            out.write(TAIL)
        for kind in ('xlsx', 'xls'):
            subprocess.run(['soffice', '--headless', '--convert-to', kind, '--outdir', here, typed], check=True,
                           stdout=subprocess.DEVNULL)

# Exam numbers typed as numbers (0469 becomes 469), classes under 行政班, an empty text cell in every 备注.
write('CalcTypedStudents', [
    ('考号', '姓名', '行政班', '备注'),
    (469, '张三', '高二(3)班', ''),
    (1203, '李四', '高二(3)班', ''),
    (31, '王五', '高二(4)班', ''),
])
# Exam numbers shown through a 0000 format, no class column.
write('CalcZeroFormatStudents', [
    ('学号', '姓名'),
    ((1, 'zeros'), '张三'),
    ((102, 'zeros'), '李四'),
])
