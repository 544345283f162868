// The cells of an .xls workbook's first sheet as the reading helper writes them back to the program.
#pragma once

#include "SpreadsheetReader.h"

#include <string>
#include <string_view>

namespace qmk {

// The helper's whole output: a mark, then per cell its row, column and text, and last either the
// end or the code of the error it met. Integers are 32-bit little-endian.
std::string EncodeCellStream(const FirstSheet& sheet);

// The sheet the helper read, for columns 0 .. columns-1. Output that breaks off or breaks any rule
// of the stream (it comes from a process that read a hostile file) reads as a damaged workbook.
FirstSheet DecodeCellStream(std::string_view stream, int columns);

} // namespace qmk
