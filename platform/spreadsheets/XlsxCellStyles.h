// The cell styles of an .xlsx workbook, as far as reading cell texts needs them: leading zeros.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace qmk {

class XlsxPart;

// A number in a cell formatted "0000" is stored as 153 but shown as "0153"; exam numbers are often
// kept that way. Other formats leave the number in its general form.
class XlsxCellStyles {
public:
    // From the workbook's styles part; nothing when the part is refused or holds more formats than a
    // workbook can.
    static std::optional<XlsxCellStyles> Parse(XlsxPart& part);

    // The number as a cell of style `style` (its "s" attribute) shows it when the style's format pads
    // whole numbers with zeros and the number is whole and not negative, else SpreadsheetNumberText.
    // Unknown styles read as the general format.
    std::string numberText(double value, int style) const;

private:
    std::vector<int> m_paddedWidths; // per style: the digits whole numbers are padded to, 0 for none
};

} // namespace qmk
