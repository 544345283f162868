// The first sheet of an Office Open XML (.xlsx) workbook, read through libzip and an XML stream reader.
#include "XlsxFirstSheet.h"

#include "XlsxCellStyles.h"

#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>

#include <zip.h>

#include <charconv>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace qmk {
namespace {

// A workbook part larger than this is not a student list but a damaged or hostile archive.
constexpr zip_uint64_t kMaxPartBytes = 64u << 20;
constexpr int kMaxRow = 1048576;     // the sheet size of the format
// CellReference stops as soon as the running column number passes this bound, so a long run of
// letters cannot overflow the int.
constexpr int kMaxColumns = 16384;

struct ArchiveCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

struct EntryCloser {
    void operator()(zip_file_t* entry) const { zip_fclose(entry); }
};

// The bytes of one part, or nothing when it is missing, too large or cannot be inflated.
std::optional<QByteArray> ReadPart(zip_t* archive, const std::string& name)
{
    // The size must be known and within kMaxPartBytes before a buffer of that size is allocated;
    // ZIP_FL_NOCASE matches part names without regard to case.
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat(archive, name.c_str(), ZIP_FL_NOCASE, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)
        || stat.size > kMaxPartBytes)
        return std::nullopt;
    std::unique_ptr<zip_file_t, EntryCloser> entry(zip_fopen(archive, name.c_str(), ZIP_FL_NOCASE));
    if (!entry)
        return std::nullopt;
    QByteArray bytes(static_cast<qsizetype>(stat.size), Qt::Uninitialized);
    zip_uint64_t done = 0;
    while (done < stat.size) {
        // zip_fread may return fewer bytes than asked, so the loop goes on until the stated size
        // is filled; a zero or negative return means the data ended early or failed to inflate,
        // and the whole part is refused.
        const zip_int64_t got = zip_fread(entry.get(), bytes.data() + done, stat.size - done);
        if (got <= 0)
            return std::nullopt;
        done += static_cast<zip_uint64_t>(got);
    }
    return bytes;
}

std::string ToStd(QStringView text) { return text.toString().toStdString(); }

// Strings of the format escape characters XML cannot carry as "_xHHHH_" ("_x005F_" is "_").
QString DecodeEscapes(const QString& text)
{
    // Most strings hold no escape, and they are returned without copying character by character.
    if (!text.contains(QLatin1String("_x")))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // The closing underscore must sit six places on. For example, "_x0041_" at i = 0 reads
        // "0041" as hex 0x41, appends 'A', and the loop's own increment then steps past the
        // closing '_'. When the four characters are not hex, the '_' is copied as it stands and
        // the scan goes on with the next character.
        if (text[i] == u'_' && i + 6 < text.size() && text[i + 1] == u'x' && text[i + 6] == u'_') {
            bool ok = false;
            const uint code = text.mid(i + 2, 4).toUInt(&ok, 16);
            if (ok) {
                out += QChar(static_cast<char16_t>(code));
                i += 6;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

// The text of an <si> or <is> element the reader stands on: its <t> runs, without phonetic hints.
QString RichText(QXmlStreamReader& xml)
{
    QString text;
    const QString element = xml.name().toString();
    // Counts nested <rPh> elements, so that every <t> inside a phonetic hint is skipped however
    // deep it lies.
    int phoneticDepth = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == u"rPh")
                ++phoneticDepth;
            else if (xml.name() == u"t" && phoneticDepth == 0)
                text += xml.readElementText(QXmlStreamReader::IncludeChildElements);
        } else if (xml.isEndElement()) {
            if (xml.name() == u"rPh")
                --phoneticDepth;
            else if (xml.name() == element)
                break;
        }
    }
    return DecodeEscapes(text);
}

std::optional<std::vector<QString>> SharedStrings(const QByteArray& part)
{
    std::vector<QString> strings;
    QXmlStreamReader xml(part);
    while (!xml.atEnd()) {
        xml.readNext();
        // A string's position in the vector is its index in the table, which is what the value of
        // a type "s" cell refers to.
        if (xml.isStartElement() && xml.name() == u"si")
            strings.push_back(RichText(xml));
    }
    if (xml.hasError())
        return std::nullopt;
    return strings;
}

// The relationship target with the given id, or of the given type (the end of its type URI).
struct Relationships {
    std::vector<std::pair<QString, QString>> byId;   // id, target
    std::vector<std::pair<QString, QString>> byType; // type, target
};

std::optional<Relationships> ReadRelationships(const QByteArray& part)
{
    Relationships rels;
    QXmlStreamReader xml(part);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"Relationship") {
            const auto attributes = xml.attributes();
            const QString target = attributes.value(QLatin1String("Target")).toString();
            rels.byId.emplace_back(attributes.value(QLatin1String("Id")).toString(), target);
            rels.byType.emplace_back(attributes.value(QLatin1String("Type")).toString(), target);
        }
    }
    if (xml.hasError())
        return std::nullopt;
    return rels;
}

// A target is relative to the workbook's folder "xl/" unless it starts at the archive root.
std::string PartName(const QString& target)
{
    if (target.startsWith(u'/'))
        return target.mid(1).toStdString();
    return "xl/" + target.toStdString();
}

// The relationship id of the first <sheet> of the workbook part.
std::optional<QString> FirstSheetId(const QByteArray& part)
{
    QXmlStreamReader xml(part);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"sheet") {
            // The relationship id is any attribute named "id" that carries a namespace (r:id).
            // When the first sheet has none, later sheets are not tried.
            for (const auto& attribute : xml.attributes()) {
                if (attribute.name() == u"id" && !attribute.namespaceUri().isEmpty())
                    return attribute.value().toString();
            }
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// "C12" as (12, 2); nothing for a reference outside the sheet.
std::optional<std::pair<int, int>> CellReference(QStringView reference)
{
    int column = 0;
    qsizetype i = 0;
    for (; i < reference.size() && reference[i] >= u'A' && reference[i] <= u'Z'; ++i) {
        // Letters count in base 26 with no zero digit: "C" is 3 and "AA" is 27. Lower-case letters
        // end the run and then fail as digits.
        column = column * 26 + (reference[i].unicode() - u'A' + 1);
        if (column > kMaxColumns)
            return std::nullopt;
    }
    const std::string digits = reference.mid(i).toString().toStdString();
    int row = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), row);
    // At least one letter and a non-empty, all-digit row are required; "C12" passes with row 12
    // and column 3, returned as the zero-based 2.
    if (i == 0 || error != std::errc() || end != digits.data() + digits.size() || row < 1 || row > kMaxRow)
        return std::nullopt;
    return std::pair{row, column - 1};
}

std::string NumberText(QStringView value, const XlsxCellStyles& styles, int style)
{
    const std::string text = value.trimmed().toString().toStdString();
    double number = 0;
    // Only a plain decimal or exponent form counts as a number. Any other value is returned
    // trimmed but otherwise unchanged.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size())
        return text;
    return styles.numberText(number, style);
}

// One <c> element: its type, its style, its value and, for inline strings, the text.
struct RawCell {
    QString type;
    int style = 0;
    QString value;
    std::optional<QString> inlineText;
};

RawCell ReadCell(QXmlStreamReader& xml)
{
    const auto attributes = xml.attributes();
    // A cell without an "s" attribute gets style 0, since toInt of a missing value is 0.
    RawCell cell{attributes.value(QLatin1String("t")).toString(), attributes.value(QLatin1String("s")).toInt(), {},
                 std::nullopt};
    // This walks the children of <c> and returns false at </c>, leaving the reader past the cell.
    // Children such as a formula are skipped whole.
    while (xml.readNextStartElement()) {
        if (xml.name() == u"v")
            cell.value = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        else if (xml.name() == u"is")
            cell.inlineText = RichText(xml);
        else
            xml.skipCurrentElement();
    }
    return cell;
}

// The text the spreadsheet program gives for a cell; nothing when the cell refers to a missing string.
std::optional<std::string> CellText(const RawCell& cell, const std::vector<QString>& shared,
                                    const XlsxCellStyles& styles)
{
    if (cell.type == u"s") {
        bool ok = false;
        const qulonglong index = cell.value.trimmed().toULongLong(&ok);
        // A bad or out-of-range index fails the whole sheet, because ReadSheet reports the missing
        // text as damage.
        if (!ok || index >= shared.size())
            return std::nullopt;
        return shared[index].toStdString();
    }
    if (cell.type == u"inlineStr")
        return cell.inlineText ? cell.inlineText->toStdString() : std::string();
    if (cell.type == u"str")
        return DecodeEscapes(cell.value).toStdString();
    if (cell.type == u"b")
        return std::string(cell.value.trimmed() == u"1" ? "TRUE" : "FALSE");
    // Error and date cells keep their stored text verbatim.
    if (cell.type == u"e" || cell.type == u"d")
        return ToStd(cell.value);
    // Cells typed "n" or without a type go through the number styles.
    return cell.value.isEmpty() ? std::string() : NumberText(cell.value, styles, cell.style);
}

std::optional<SheetCells> ReadSheet(const QByteArray& part, const std::vector<QString>& shared,
                                    const XlsxCellStyles& styles, int columns)
{
    SheetCells cells;
    QXmlStreamReader xml(part);
    // Row 0 means no row has been seen yet. Column -1 lets the first cell without a reference land
    // in column 0.
    int row = 0;
    int column = -1;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == u"row") {
            const auto r = xml.attributes().value(QLatin1String("r"));
            bool ok = true;
            // A row without "r" follows the previous one; the first such row becomes row 1.
            row = r.isEmpty() ? row + 1 : r.toInt(&ok);
            if (!ok || row < 1 || row > kMaxRow)
                return std::nullopt;
            column = -1;
        } else if (xml.name() == u"c") {
            const auto reference = xml.attributes().value(QLatin1String("r"));
            if (reference.isEmpty()) {
                ++column;
            } else {
                const auto place = CellReference(reference);
                if (!place)
                    return std::nullopt;
                column = place->second;
                // A referenced cell before any <row> element supplies the row itself.
                if (row == 0)
                    row = place->first;
            }
            if (row == 0 || column >= kMaxColumns)
                return std::nullopt;
            // The cell is read even when its column is not wanted, so that the reader moves past
            // its children.
            const RawCell raw = ReadCell(xml);
            if (column >= columns)
                continue;
            auto text = CellText(raw, shared, styles);
            if (!text)
                return std::nullopt;
            // Only non-empty texts are stored, so a cell that is present but blank leaves no
            // entry.
            if (!text->empty())
                cells[{row, column}] = std::move(*text);
        }
    }
    if (xml.hasError())
        return std::nullopt;
    return cells;
}

} // namespace

FirstSheet ReadXlsxFirstSheet(const std::filesystem::path& path, int columns)
{
    namespace err = spreadsheet_error;
    FirstSheet sheet;
    int zipError = 0;
    Archive archive(zip_open(path.c_str(), ZIP_RDONLY, &zipError));
    if (!archive) {
        // Only failures to open or read the file count as unopenable; every other libzip error
        // counts as a damaged archive.
        sheet.error = zipError == ZIP_ER_OPEN || zipError == ZIP_ER_READ ? err::kCannotOpen : err::kDamaged;
        return sheet;
    }
    const auto workbook = ReadPart(archive.get(), "xl/workbook.xml");
    if (!workbook) {
        sheet.error = err::kNotWorkbook;
        return sheet;
    }
    const auto relsPart = ReadPart(archive.get(), "xl/_rels/workbook.xml.rels");
    const auto rels = relsPart ? ReadRelationships(*relsPart) : std::nullopt;
    // A missing or unreadable relationships part is reported as damage before a missing sheet id
    // is reported.
    const auto sheetId = FirstSheetId(*workbook);
    if (!rels) {
        sheet.error = err::kDamaged;
        return sheet;
    }
    if (!sheetId) {
        sheet.error = err::kNoSheet;
        return sheet;
    }
    std::optional<std::string> sheetName;
    std::optional<std::string> stringsName;
    std::optional<std::string> stylesName;
    // Every match overwrites the one before, so the last relationship with the sheet's id wins.
    for (const auto& [id, target] : rels->byId) {
        if (id == *sheetId)
            sheetName = PartName(target);
    }
    // Types are matched by the end of their URI only, and the last relationship of each type wins.
    for (const auto& [type, target] : rels->byType) {
        if (type.endsWith(u"/sharedStrings"))
            stringsName = PartName(target);
        else if (type.endsWith(u"/styles"))
            stylesName = PartName(target);
    }
    std::vector<QString> shared;
    // Without a shared-strings relationship the table stays empty, and any cell of type "s" then
    // fails the read.
    if (stringsName) {
        const auto part = ReadPart(archive.get(), *stringsName);
        auto strings = part ? SharedStrings(*part) : std::nullopt;
        if (!strings) {
            sheet.error = err::kDamaged;
            return sheet;
        }
        shared = std::move(*strings);
    }
    // Styles only change how numbers show: without readable ones every number reads in general form.
    const auto stylesPart = stylesName ? ReadPart(archive.get(), *stylesName) : std::nullopt;
    // A styles part that is missing or fails to parse does not fail the read.
    const XlsxCellStyles styles = (stylesPart ? XlsxCellStyles::Parse(*stylesPart) : std::nullopt).value_or(XlsxCellStyles{});
    const auto sheetPart = sheetName ? ReadPart(archive.get(), *sheetName) : std::nullopt;
    // A sheet target that was not found, or a part that cannot be read or parsed, all end as
    // damage.
    auto cells = sheetPart ? ReadSheet(*sheetPart, shared, styles, columns) : std::nullopt;
    if (!cells) {
        sheet.error = err::kDamaged;
        return sheet;
    }
    sheet.cells = std::move(*cells);
    return sheet;
}

} // namespace qmk
