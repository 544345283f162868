// What a saved .xlsx workbook holds, read straight from its XML parts: sheet name, cells with their
// formats, merges, row heights and column widths. For tests of the workbook writers.
#pragma once

#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>

#include <zip.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace xlsx {

// One cell as read: its text, and the format copied from its style index.
struct Cell {
    std::string text;
    bool bold = false;
    std::string horizontal;  // "left", "center" or empty
    bool wrap = false;
};

struct Sheet {
    std::string name;                    // of the first sheet
    std::map<std::string, Cell> cells;   // by reference, "A1"
    std::vector<std::string> merges;     // "A1:F1", in file order
    std::map<int, double> rowHeights;    // custom heights by row number (from 1)
    std::map<int, double> columnWidths;  // by column number (from 1)

    std::string text(const std::string& ref) const
    {
        const auto found = cells.find(ref);
        return found == cells.end() ? std::string() : found->second.text;
    }
};

// The whole entry is read into memory; the result is none when the entry is missing, cannot be
// opened or reads fewer bytes than its stated size.
inline std::optional<QByteArray> Part(zip_t* archive, const char* name)
{
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat(archive, name, 0, &stat) != 0)
        return std::nullopt;
    zip_file_t* file = zip_fopen(archive, name, 0);
    if (!file)
        return std::nullopt;
    QByteArray bytes(static_cast<qsizetype>(stat.size), '\0');
    const zip_int64_t read = zip_fread(file, bytes.data(), stat.size);
    zip_fclose(file);
    if (read != static_cast<zip_int64_t>(stat.size))
        return std::nullopt;
    return bytes;
}

// An absent attribute gives an empty string, which the readers below take as "not set", as for "s"
// or "customHeight".
inline std::string Attribute(const QXmlStreamReader& xml, const char* name)
{
    return xml.attributes().value(QString::fromLatin1(name)).toString().toStdString();
}

// The texts of <si> entries, runs joined.
inline std::vector<std::string> SharedStrings(const QByteArray& part)
{
    // Entry i of the result is shared string i: each <si> starts an entry and each <t> inside it
    // appends, so runs "ab" and "c" give "abc".
    std::vector<std::string> strings;
    QXmlStreamReader xml(part);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"si")
            strings.emplace_back();
        else if (xml.name() == u"t")
            strings.back() += xml.readElementText().toStdString();
    }
    return strings;
}

// The cell formats by style index: bold from the font, the horizontal alignment and the wrap flag.
inline std::vector<Cell> CellFormats(const QByteArray& part)
{
    std::vector<bool> boldFonts;
    std::vector<Cell> formats;
    QXmlStreamReader xml(part);
    // The flags keep <font> and <xf> elements outside <fonts> and <cellXfs>, such as those under
    // cellStyleXfs, from being counted; fonts must come before cellXfs, or the fontId lookup
    // throws.
    bool inFonts = false;
    bool inCellXfs = false;
    while (!xml.atEnd()) {
        xml.readNext();
        const auto name = xml.name();
        if (xml.isStartElement()) {
            if (name == u"fonts")
                inFonts = true;
            else if (name == u"cellXfs")
                inCellXfs = true;
            else if (inFonts && name == u"font")
                boldFonts.push_back(false);
            else if (inFonts && name == u"b")
                boldFonts.back() = true;
            else if (inCellXfs && name == u"xf")
                formats.push_back({"", boldFonts.at(std::stoi(Attribute(xml, "fontId"))), "", false});
            else if (inCellXfs && name == u"alignment") {
                // An <alignment> belongs to the <xf> just opened, so it updates the last format;
                // wrapText counts as set only when it is "1".
                formats.back().horizontal = Attribute(xml, "horizontal");
                formats.back().wrap = Attribute(xml, "wrapText") == "1";
            }
        } else if (xml.isEndElement()) {
            if (name == u"fonts")
                inFonts = false;
            else if (name == u"cellXfs")
                inCellXfs = false;
        }
    }
    return formats;
}

// Nothing when the file is no workbook with these parts.
inline std::optional<Sheet> Read(const std::filesystem::path& path)
{
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
    if (!archive)
        return std::nullopt;
    const auto workbook = Part(archive, "xl/workbook.xml");
    const auto worksheet = Part(archive, "xl/worksheets/sheet1.xml");
    const auto styles = Part(archive, "xl/styles.xml");
    const auto shared = Part(archive, "xl/sharedStrings.xml");
    // Each part has already been copied out, so the archive is closed at once without writing.
    zip_discard(archive);
    // The shared strings part may be absent, as in a workbook with no text; the three other parts
    // are required.
    if (!workbook || !worksheet || !styles)
        return std::nullopt;

    Sheet sheet;
    QXmlStreamReader book(*workbook);
    // Only the first <sheet> name is taken.
    while (!book.atEnd() && sheet.name.empty())
        if (book.readNext() == QXmlStreamReader::StartElement && book.name() == u"sheet")
            sheet.name = Attribute(book, "name");

    const std::vector<std::string> strings = shared ? SharedStrings(*shared) : std::vector<std::string>{};
    const std::vector<Cell> formats = CellFormats(*styles);
    QXmlStreamReader xml(*worksheet);
    // Kept across elements so that a <v> is stored in the <c> that was opened last.
    std::string ref;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto name = xml.name();
        // Rows of default height are not recorded.
        if (name == u"row" && Attribute(xml, "customHeight") == "1") {
            sheet.rowHeights[std::stoi(Attribute(xml, "r"))] = std::stod(Attribute(xml, "ht"));
        } else if (name == u"col") {
            // One <col> entry covers a range: min 2 and max 4 give columns 2, 3 and 4 the same
            // width.
            for (int c = std::stoi(Attribute(xml, "min")); c <= std::stoi(Attribute(xml, "max")); ++c)
                sheet.columnWidths[c] = std::stod(Attribute(xml, "width"));
        } else if (name == u"c") {
            ref = Attribute(xml, "r");
            const std::string style = Attribute(xml, "s");
            // A cell without "s" gets the default format; "s" = "3" copies formats[3], and an
            // index past the end throws.
            sheet.cells[ref] = style.empty() ? Cell{} : formats.at(std::stoi(style));
        } else if (name == u"v") {
            // Every value is taken as an index into the shared strings, whatever the cell's type.
            sheet.cells[ref].text = strings.at(std::stoi(xml.readElementText().toStdString()));
        } else if (name == u"mergeCell") {
            sheet.merges.push_back(Attribute(xml, "ref"));
        }
    }
    return sheet;
}

} // namespace xlsx
