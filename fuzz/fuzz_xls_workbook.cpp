// The .xls helper's reader in the program's own process: the compound document, the workbook's globals
// with its shared strings, and the first sheet's cells.
#include "FuzzInput.h"
#include "XlsFirstSheet.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    qmk::ReadXlsFirstSheet(fuzz::WriteInput("students.xls", data, size), 26);
    return 0;
}
