// The cell styles of an .xlsx workbook, as far as reading cell texts needs them: leading zeros.
#include "XlsxCellStyles.h"

#include "SpreadsheetReader.h"
#include "XlsxPart.h"

#include <cmath>
#include <map>

namespace qmk {
namespace {

// Whole numbers beyond this are no longer exact in a double, and the program shows them in general form.
constexpr double kLargestPadded = 1e15;
// The spreadsheet program takes no longer format code and no more cell formats; a styles part with
// more of either is not one of its workbooks.
constexpr qsizetype kMaxFormatCodeLength = 255;
constexpr std::size_t kMaxCellFormats = 65536;

// The digits a number format pads whole numbers to: its "0" placeholders when its first section holds
// nothing but digit placeholders and "_x" spacing, as in "0000" or "000000_ "; 0 for any other format,
// which a student list has no use for and which is read in general form.
int PaddedWidth(QStringView code)
{
    if (code.size() > kMaxFormatCodeLength)
        return 0;
    int zeros = 0;
    for (qsizetype i = 0; i < code.size() && code[i] != u';'; ++i) {
        if (code[i] == u'0')
            ++zeros;
        else if (code[i] == u'_' && i + 1 < code.size())
            ++i; // the width of the next character, left blank
        else if (code[i] != u'#')
            return 0;
    }
    return zeros;
}

} // namespace

std::optional<XlsxCellStyles> XlsxCellStyles::Parse(XlsxPart& part)
{
    // Custom formats (<numFmts>) come before the cell styles (<cellXfs>) that refer to them; the built-in
    // formats pad nothing.
    std::map<int, int> widthOfFormat;
    XlsxCellStyles styles;
    bool inCellStyles = false;
    while (part.readNext()) {
        if (part.isEndElement() && part.name() == u"cellXfs")
            inCellStyles = false;
        if (!part.isStartElement())
            continue;
        const auto attributes = part.attributes();
        if (part.name() == u"numFmt") {
            const int id = attributes.value(QLatin1String("numFmtId")).toInt();
            widthOfFormat[id] = PaddedWidth(attributes.value(QLatin1String("formatCode")));
        } else if (part.name() == u"cellXfs") {
            inCellStyles = true;
        } else if (part.name() == u"xf" && inCellStyles) {
            const auto format = widthOfFormat.find(attributes.value(QLatin1String("numFmtId")).toInt());
            styles.m_paddedWidths.push_back(format == widthOfFormat.end() ? 0 : format->second);
        }
        if (widthOfFormat.size() > kMaxCellFormats || styles.m_paddedWidths.size() > kMaxCellFormats)
            part.refuse();
    }
    if (!part.completed())
        return std::nullopt;
    return styles;
}

std::string XlsxCellStyles::numberText(double value, int style) const
{
    const int width = style >= 0 && static_cast<std::size_t>(style) < m_paddedWidths.size()
                          ? m_paddedWidths[static_cast<std::size_t>(style)]
                          : 0;
    // A negative number may have a section of its own; numbers with a fraction would be rounded.
    // Neither is an exam number, and both keep their general form.
    if (width < 2 || value < 0 || value != std::trunc(value) || value >= kLargestPadded)
        return SpreadsheetNumberText(value);
    std::string digits = std::to_string(static_cast<long long>(value));
    if (digits.size() < static_cast<std::size_t>(width))
        digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
    return digits;
}

} // namespace qmk
