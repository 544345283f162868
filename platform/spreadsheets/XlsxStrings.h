// The texts of an .xlsx workbook: its shared strings, rich and inline texts, and the format's escapes.
#pragma once

#include <QString>

#include <optional>
#include <string>
#include <vector>

namespace qmk {

class XlsxPart;

// Strings of the format escape characters XML cannot carry as "_xHHHH_" ("_x005F_" is "_").
QString DecodeEscapes(const QString& text);

// The text of the <si> or <is> element the reader stands on: its <t> runs, without phonetic hints; the
// reader then stands on the element's end. Nothing when the part is refused, also for runs together
// longer than a cell can hold.
std::optional<std::string> ReadRichText(XlsxPart& part);

// The shared strings part. Nothing when it is refused or holds more strings than kMaxSharedStrings, three
// for each of the 100,000 rows of a student list: a few kilobytes of archive can hold millions of them.
inline constexpr std::size_t kMaxSharedStrings = 300'000;
std::optional<std::vector<std::string>> ReadSharedStrings(XlsxPart& part);

} // namespace qmk
