#!/usr/bin/env python3
"""Writes the hand-made regression inputs of this folder: files whose cost
follows what they claim rather than what an import keeps, one of each kind
(others than the ones of the shared hostile folder). Run from anywhere:
    python3 tests/fuzz/regressions/make_regressions.py
"""
import os
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))

ODF_NS = ('xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
          'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" '
          'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"')


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'wb') as f:
        f.write(data)


def zip_parts(path, parts, stored=()):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with zipfile.ZipFile(path, 'w') as z:
        for name, data in parts:
            kind = zipfile.ZIP_STORED if name in stored else zipfile.ZIP_DEFLATED
            z.writestr(zipfile.ZipInfo(name, (2024, 1, 1, 0, 0, 0)), data, compress_type=kind,
                       compresslevel=9 if kind == zipfile.ZIP_DEFLATED else None)


def ods_rows_repeated_long_cell():
    # A cell of 32,000 spaces and a letter, 8 columns wide, over 100,000
    # repeated rows: 800,000 copies of a long text.
    mime = 'application/vnd.oasis.opendocument.spreadsheet'
    content = ('<?xml version="1.0" encoding="UTF-8"?><office:document-content %s><office:body>'
               '<office:spreadsheet><table:table table:name="x">'
               '<table:table-row table:number-rows-repeated="100000">'
               '<table:table-cell table:number-columns-repeated="8" office:value-type="string">'
               '<text:p>a<text:s text:c="32000"/>b</text:p></table:table-cell></table:table-row>'
               '</table:table></office:spreadsheet></office:body></office:document-content>') % ODF_NS
    manifest = ('<?xml version="1.0" encoding="UTF-8"?><manifest:manifest '
                'xmlns:manifest="urn:oasis:names:tc:opendocument:xmlns:manifest:1.0">'
                '<manifest:file-entry manifest:full-path="/" manifest:media-type="%s"/>'
                '<manifest:file-entry manifest:full-path="content.xml" manifest:media-type="text/xml"/>'
                '</manifest:manifest>') % mime
    zip_parts(os.path.join(HERE, 'open', 'ods-rows-repeated-long-cell.ods'),
              [('mimetype', mime), ('META-INF/manifest.xml', manifest), ('content.xml', content)],
              stored=('mimetype',))


def xlsx_shared_string_rows():
    # 20,000 rows of three cells, all the one shared string of 32,767
    # characters: far more rows than an import keeps.
    main = 'http://schemas.openxmlformats.org/spreadsheetml/2006/main'
    rel = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships'
    pkg = 'http://schemas.openxmlformats.org/package/2006/relationships'
    row = '<row><c t="s"><v>0</v></c><c t="s"><v>0</v></c><c t="s"><v>0</v></c></row>'
    parts = [
        ('[Content_Types].xml',
         '<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
         '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
         '<Default Extension="xml" ContentType="application/xml"/></Types>'),
        ('_rels/.rels', '<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="%s">'
         '<Relationship Id="rId1" Type="%s/officeDocument" Target="xl/workbook.xml"/></Relationships>' % (pkg, rel)),
        ('xl/workbook.xml', '<?xml version="1.0" encoding="UTF-8"?><workbook xmlns="%s" xmlns:r="%s"><sheets>'
         '<sheet name="x" sheetId="1" r:id="rId1"/></sheets></workbook>' % (main, rel)),
        ('xl/_rels/workbook.xml.rels', '<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="%s">'
         '<Relationship Id="rId1" Type="%s/worksheet" Target="worksheets/sheet1.xml"/>'
         '<Relationship Id="rId2" Type="%s/sharedStrings" Target="sharedStrings.xml"/></Relationships>'
         % (pkg, rel, rel)),
        ('xl/sharedStrings.xml', '<?xml version="1.0" encoding="UTF-8"?><sst xmlns="%s"><si><t>%s</t></si></sst>'
         % (main, 'Ы' * 32767)),
        ('xl/worksheets/sheet1.xml', '<?xml version="1.0" encoding="UTF-8"?><worksheet xmlns="%s"><sheetData>%s'
         '</sheetData></worksheet>' % (main, row * 20000)),
    ]
    zip_parts(os.path.join(HERE, 'open', 'xlsx-shared-string-rows.xlsx'), parts)


def odt_space_run():
    # The content part of a text document (the odt target's input): one
    # cell of 300 runs of a million spaces.
    content = ('<?xml version="1.0" encoding="UTF-8"?><office:document-content %s><office:body><office:text>'
               '<table:table><table:table-row><table:table-cell><text:p>a%sb</text:p></table:table-cell>'
               '</table:table-row></table:table></office:text></office:body></office:document-content>'
               % (ODF_NS, '<text:s text:c="1000000"/>' * 300))
    write(os.path.join(HERE, 'odt', 'odt-space-run.content.xml'), content.encode())


def docx_part_bomb():
    # A document part of 64 MB of spaces deflated to some 60 KB.
    main = 'http://schemas.openxmlformats.org/wordprocessingml/2006/main'
    rel = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships'
    pkg = 'http://schemas.openxmlformats.org/package/2006/relationships'
    document = ('<?xml version="1.0" encoding="UTF-8"?><w:document xmlns:w="%s"><w:body>' % main
                + ' ' * (64 << 20) + '</w:body></w:document>')
    parts = [
        ('[Content_Types].xml',
         '<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
         '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
         '<Default Extension="xml" ContentType="application/xml"/></Types>'),
        ('_rels/.rels', '<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="%s">'
         '<Relationship Id="rId1" Type="%s/officeDocument" Target="word/document.xml"/></Relationships>' % (pkg, rel)),
        ('word/document.xml', document),
    ]
    zip_parts(os.path.join(HERE, 'open', 'docx-part-bomb.docx'), parts)


if __name__ == '__main__':
    ods_rows_repeated_long_cell()
    xlsx_shared_string_rows()
    odt_space_run()
    docx_part_bomb()
