// What a BIFF workbook's globals hold that reading a sheet's cells needs.
#pragma once

#include "BiffRecords.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qmk {

struct XlsWorkbookGlobals {
    BiffText text;
    std::vector<int> paddedWidths;    // per cell format (XF): the digits its number format pads to, 0 for none
    std::vector<std::string> strings; // the shared strings, as UTF-8
    std::size_t firstSheet = 0;       // where the first worksheet's records begin in the stream
    std::string error;                // not empty: the workbook cannot be read
};

// The globals of the workbook stream (BIFF5 or BIFF8): its code page, cell formats, shared strings and
// first worksheet. Errors: a workbook protected by a password, one without a worksheet, one damaged.
XlsWorkbookGlobals ReadXlsWorkbookGlobals(std::string_view stream);

} // namespace qmk
