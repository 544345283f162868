// The cell styles of an .xlsx workbook, as far as reading cell texts needs them: leading zeros.
#include "XlsxCellStyles.h"

#include "SpreadsheetReader.h"

#include <QXmlStreamReader>

#include <cmath>
#include <map>
#include <string_view>

namespace qmk {
namespace {

// Whole numbers beyond this are no longer exact in a double, and the program shows them in general form.
constexpr double kLargestPadded = 1e15;

// The digits a number format pads whole numbers to: its "0" placeholders when its first section holds
// nothing but digit placeholders and "_x" spacing, as in "0000" or "000000_ "; 0 for any other format,
// which a student list has no use for and which is read in general form.
int PaddedWidth(std::string_view code)
{
    int zeros = 0;
    for (std::size_t i = 0; i < code.size() && code[i] != ';'; ++i) {
        if (code[i] == '0')
            ++zeros;
        else if (code[i] == '_' && i + 1 < code.size())
            ++i; // the width of the next character, left blank
        else if (code[i] != '#')
            return 0;
    }
    return zeros;
}

} // namespace

std::optional<XlsxCellStyles> XlsxCellStyles::Parse(const QByteArray& part)
{
    // Custom formats (<numFmts>) come before the cell styles (<cellXfs>) that refer to them; the built-in
    // formats pad nothing.
    std::map<int, int> widthOfFormat;
    XlsxCellStyles styles;
    bool inCellStyles = false;
    QXmlStreamReader xml(part);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement() && xml.name() == u"cellXfs")
            inCellStyles = false;
        if (!xml.isStartElement())
            continue;
        const auto attributes = xml.attributes();
        if (xml.name() == u"numFmt") {
            const int id = attributes.value(QLatin1String("numFmtId")).toInt();
            widthOfFormat[id] = PaddedWidth(attributes.value(QLatin1String("formatCode")).toString().toStdString());
        } else if (xml.name() == u"cellXfs") {
            inCellStyles = true;
        } else if (xml.name() == u"xf" && inCellStyles) {
            const auto format = widthOfFormat.find(attributes.value(QLatin1String("numFmtId")).toInt());
            styles.m_paddedWidths.push_back(format == widthOfFormat.end() ? 0 : format->second);
        }
    }
    if (xml.hasError())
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
