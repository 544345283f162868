// The cells the .xls helper process writes back: all the program reads of a hostile .xls workbook.
#include "FuzzInput.h"
#include "XlsCellStream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    qmk::DecodeCellStream(fuzz::Text(data, size), 3);
    return 0;
}
