// Student import from a workbook: the format check and the .xlsx reader (zip, relationships, sheet XML).
#include "FuzzInput.h"
#include "SpreadsheetReader.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // An .xls goes to the helper process, fuzzed through its cell stream; here it must not be run.
    ::setenv("QMK_XLS_READER", "/nonexistent", 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    qmk::SpreadsheetReader reader;
    if (reader.open(fuzz::WriteInput("students.xlsx", data, size), 3))
        reader.text(1, 0);
    return 0;
}
