// The first sheet of an Office Open XML (.xlsx) workbook, read through libzip and an XML stream reader.
#include "XlsxFirstSheet.h"

#include "XlsxArchive.h"
#include "XlsxCellStyles.h"
#include "XlsxPart.h"
#include "XlsxStrings.h"

#include <QString>

#include <zip.h>

#include <charconv>
#include <optional>
#include <vector>

namespace qmk {
namespace {

constexpr int kMaxRow = 1048576; // the sheet size of the format
constexpr int kMaxColumns = 16384;

// What a student list can hold, with room to spare. A sheet that would have the reader keep more is
// refused as damaged rather than read into memory: it can refer to one long string from every cell.
constexpr int kMaxKeptRow = 100'000;
constexpr std::size_t kMaxKeptTextBytes = 32u << 20;

// A target is relative to the workbook's folder "xl/" unless it starts at the archive root.
std::string PartName(QStringView target)
{
    if (target.startsWith(u'/'))
        return target.mid(1).toString().toStdString();
    return "xl/" + target.toString().toStdString();
}

// The parts of the workbook the reader needs, as its relationships name them.
struct WorkbookParts {
    std::optional<std::string> sheet;
    std::optional<std::string> sharedStrings;
    std::optional<std::string> styles;
};

// The relationship with the sheet's id gives the sheet; those whose type (its URI) ends in the part's
// name give the shared strings and the styles. Where several match, the last one counts.
std::optional<WorkbookParts> ReadRelationships(XlsxPart& part, const std::optional<QString>& sheetId)
{
    WorkbookParts parts;
    while (part.readNext()) {
        if (!part.isStartElement() || part.name() != u"Relationship")
            continue;
        const auto attributes = part.attributes();
        const auto target = attributes.value(QLatin1String("Target"));
        const auto type = attributes.value(QLatin1String("Type"));
        if (sheetId && attributes.value(QLatin1String("Id")) == *sheetId)
            parts.sheet = PartName(target);
        if (type.endsWith(u"/sharedStrings"))
            parts.sharedStrings = PartName(target);
        else if (type.endsWith(u"/styles"))
            parts.styles = PartName(target);
    }
    if (!part.completed())
        return std::nullopt;
    return parts;
}

// The relationship id of the first <sheet> of the workbook part.
std::optional<QString> FirstSheetId(XlsxPart& part)
{
    while (part.readNext()) {
        if (part.isStartElement() && part.name() == u"sheet") {
            for (const auto& attribute : part.attributes()) {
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
        column = column * 26 + (reference[i].unicode() - u'A' + 1);
        if (column > kMaxColumns)
            return std::nullopt;
    }
    const std::string digits = reference.mid(i).toString().toStdString();
    int row = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), row);
    if (i == 0 || error != std::errc() || end != digits.data() + digits.size() || row < 1 || row > kMaxRow)
        return std::nullopt;
    return std::pair{row, column - 1};
}

std::string NumberText(QStringView value, const XlsxCellStyles& styles, int style)
{
    const std::string text = value.trimmed().toString().toStdString();
    double number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size())
        return text;
    return styles.numberText(number, style);
}

// What a cell's "t" attribute says its value is; numbers when it says nothing the reader knows.
enum class CellType { Number, SharedString, InlineString, FormulaString, Boolean, Verbatim };

CellType CellTypeOf(QStringView type)
{
    if (type == u"s")
        return CellType::SharedString;
    if (type == u"inlineStr")
        return CellType::InlineString;
    if (type == u"str")
        return CellType::FormulaString;
    if (type == u"b")
        return CellType::Boolean;
    if (type == u"e" || type == u"d") // errors and ISO dates read as written
        return CellType::Verbatim;
    return CellType::Number;
}

// One <c> element: its type, its style, its value and, for inline strings, the text.
struct RawCell {
    CellType type = CellType::Number;
    int style = 0;
    QString value;
    std::optional<std::string> inlineText;
};

// Reads the <c> element the reader stands on, to its end.
RawCell ReadCell(XlsxPart& part)
{
    const auto attributes = part.attributes();
    RawCell cell{CellTypeOf(attributes.value(QLatin1String("t"))), attributes.value(QLatin1String("s")).toInt(), {},
                 std::nullopt};
    while (part.readNext() && !part.isEndElement()) {
        if (!part.isStartElement())
            continue;
        if (part.name() == u"v")
            cell.value = part.readElementText();
        else if (part.name() == u"is")
            cell.inlineText = ReadRichText(part);
        else
            part.skipCurrentElement();
    }
    return cell;
}

// The text the spreadsheet program gives for a cell; nothing when the cell refers to a missing string.
std::optional<std::string> CellText(const RawCell& cell, const std::vector<std::string>& shared,
                                    const XlsxCellStyles& styles)
{
    switch (cell.type) {
    case CellType::SharedString: {
        bool ok = false;
        const qulonglong index = cell.value.trimmed().toULongLong(&ok);
        if (!ok || index >= shared.size())
            return std::nullopt;
        return shared[index];
    }
    case CellType::InlineString:
        return cell.inlineText.value_or(std::string());
    case CellType::FormulaString:
        return DecodeEscapes(cell.value).toStdString();
    case CellType::Boolean:
        return std::string(cell.value.trimmed() == u"1" ? "TRUE" : "FALSE");
    case CellType::Verbatim:
        return cell.value.toStdString();
    case CellType::Number:
        break;
    }
    return cell.value.isEmpty() ? std::string() : NumberText(cell.value, styles, cell.style);
}

std::optional<SheetCells> ReadSheet(XlsxPart& part, const std::vector<std::string>& shared,
                                    const XlsxCellStyles& styles, int columns)
{
    SheetCells cells;
    std::size_t keptBytes = 0;
    int row = 0;
    int column = -1;
    while (part.readNext()) {
        if (!part.isStartElement())
            continue;
        if (part.name() == u"row") {
            const auto r = part.attributes().value(QLatin1String("r"));
            bool ok = true;
            row = r.isEmpty() ? row + 1 : r.toInt(&ok);
            if (!ok || row < 1 || row > kMaxRow)
                return std::nullopt;
            column = -1;
        } else if (part.name() == u"c") {
            const auto reference = part.attributes().value(QLatin1String("r"));
            if (reference.isEmpty()) {
                ++column;
            } else {
                const auto place = CellReference(reference);
                if (!place)
                    return std::nullopt;
                column = place->second;
                if (row == 0)
                    row = place->first;
            }
            if (row == 0 || column >= kMaxColumns)
                return std::nullopt;
            const RawCell raw = ReadCell(part);
            if (column >= columns)
                continue;
            auto text = CellText(raw, shared, styles);
            if (!text)
                return std::nullopt;
            if (text->empty())
                continue;
            keptBytes += text->size();
            if (row > kMaxKeptRow || keptBytes > kMaxKeptTextBytes)
                return std::nullopt;
            cells[{row, column}] = std::move(*text);
        }
    }
    if (!part.completed())
        return std::nullopt;
    return cells;
}

} // namespace

FirstSheet ReadXlsxFirstSheet(const std::filesystem::path& path, int columns)
{
    namespace err = spreadsheet_error;
    FirstSheet sheet;
    const OpenedXlsxArchive opened = OpenXlsxArchive(path);
    if (!opened.archive) {
        sheet.error = opened.error;
        return sheet;
    }
    zip_t* const archive = opened.archive.get();
    // Parts are opened, and so measured, before any of them is read: a workbook whose parts inflate
    // beyond the budget together is refused before its XML costs anything.
    XlsxInflateBudget budget;
    XlsxPart workbook(archive, "xl/workbook.xml", budget);
    if (!workbook.exists()) {
        sheet.error = err::kNotWorkbook;
        return sheet;
    }
    XlsxPart relationships(archive, "xl/_rels/workbook.xml.rels", budget);
    if (!relationships.exists() || budget.overdrawn()) {
        sheet.error = err::kDamaged;
        return sheet;
    }
    const auto sheetId = FirstSheetId(workbook);
    const auto parts = ReadRelationships(relationships, sheetId);
    if (!parts || workbook.refused()) {
        sheet.error = err::kDamaged;
        return sheet;
    }
    if (!sheetId) {
        sheet.error = err::kNoSheet;
        return sheet;
    }
    std::optional<XlsxPart> strings;
    std::optional<XlsxPart> stylesPart;
    std::optional<XlsxPart> sheetPart;
    if (parts->sharedStrings)
        strings.emplace(archive, *parts->sharedStrings, budget);
    if (parts->styles)
        stylesPart.emplace(archive, *parts->styles, budget);
    if (parts->sheet)
        sheetPart.emplace(archive, *parts->sheet, budget);
    // The sheet and its strings cannot be done without, the styles can.
    if (!sheetPart || !sheetPart->exists() || (strings && !strings->exists()) || budget.overdrawn()) {
        sheet.error = err::kDamaged;
        return sheet;
    }
    std::vector<std::string> shared;
    if (strings) {
        auto read = ReadSharedStrings(*strings);
        if (!read) {
            sheet.error = err::kDamaged;
            return sheet;
        }
        shared = std::move(*read);
    }
    // Styles only change how numbers show: without readable ones every number reads in general form.
    std::optional<XlsxCellStyles> styles;
    if (stylesPart)
        styles = XlsxCellStyles::Parse(*stylesPart);
    std::optional<SheetCells> cells = ReadSheet(*sheetPart, shared, styles.value_or(XlsxCellStyles{}), columns);
    if (!cells) {
        sheet.error = err::kDamaged;
        return sheet;
    }
    sheet.cells = std::move(*cells);
    return sheet;
}

} // namespace qmk
