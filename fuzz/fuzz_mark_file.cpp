// A sheet's mark file <number>.qmk read back for correction by clicks.
#include "FuzzInput.h"
#include "MarkFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    qmk::ReadMarkFile(fuzz::WriteInput("1001.qmk", data, size));
    return 0;
}
