// The cell styles of an .xlsx workbook, as far as reading cell texts needs them: leading zeros.
#include "XlsxCellStyles.h"

#include "SpreadsheetReader.h"
#include "XlsxPart.h"

#include <map>

namespace qmk {
namespace {

// The spreadsheet program takes no more cell formats; a styles part with more is not one of its workbooks.
constexpr std::size_t kMaxCellFormats = 65536;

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
            widthOfFormat[id] = ZeroPaddedWidth(attributes.value(QLatin1String("formatCode")).toString().toStdString());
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
    return PaddedNumberText(value, width);
}

} // namespace qmk
