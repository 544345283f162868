// Mark file text; ASCII only, so no code-page conversion is involved.
#include "MarkFile.h"

#include "CNumbers.h"
#include "GradeFolder.h"
#include "TextFile.h"

namespace qmk {

namespace {

// These are the field positions of a mark line, in the order MarkFileBytes writes them. The option
// is second, though CorrectionMark declares it after the rectangle. kMarkFields is the field
// count, 7.
enum MarkField { kCode, kOption, kX1, kY1, kX2, kY2, kFilled, kMarkFields };

} // namespace

std::optional<std::filesystem::path> MarkFilePath(std::string_view grade, std::string_view examNumber)
{
    return StudentFilePath(grade, examNumber, ".qmk");
}

CorrectionMarks MarksOfTable(std::span<const MarkPoint, kMarkTableSize> markTable)
{
    CorrectionMarks marks;
    for (const MarkPoint& point : markTable) {
        // Entries with code 0 are empty and left out. The option is the code's last digit: code
        // 123 gives question 12, option 3.
        if (point.nCode != 0)
            marks.push_back({point.nCode, point.x1, point.y1, point.x2, point.y2, point.nCode % 10, point.bFilled});
    }
    return marks;
}

std::string MarkFileBytes(std::span<const MarkPoint, kMarkTableSize> markTable)
{
    std::string bytes;
    for (const CorrectionMark& mark : MarksOfTable(markTable)) {
        for (const int field : {mark.nCode, mark.nOption, mark.x1, mark.y1, mark.x2, mark.y2})
            bytes += std::to_string(field) + ",";
        bytes += mark.bFilled ? "1" : "0";
        bytes += "\r\r\n";
    }
    return bytes;
}

bool WriteMarkFile(std::span<const MarkPoint, kMarkTableSize> markTable, std::string_view grade,
                   std::string_view examNumber)
{
    const auto path = MarkFilePath(grade, examNumber);
    // An unusable grade or exam number returns false before the disk is touched. Otherwise the
    // result is WriteFileAtomically's.
    return path && WriteFileAtomically(*path, MarkFileBytes(markTable));
}

CorrectionMarks ParseMarkFile(std::string_view bytes)
{
    CorrectionMarks marks;
    // Every pass adds one record, so lines with missing fields still count toward
    // kMarkFileLinesRead, as records of zeros. Bytes left after the limit are ignored.
    while (!bytes.empty() && static_cast<int>(marks.size()) < kMarkFileLinesRead) {
        std::vector<std::string> fields = SplitFields(TakeLine(bytes), ',', kMarkFields);
        // Padding to seven fields lets a short line be indexed at every position. The absent
        // fields read as 0.
        fields.resize(kMarkFields);
        auto field = [&](MarkField index) { return LeadingInteger(fields[index]); };
        // The record is built in CorrectionMark's member order: the option read from column 1 goes
        // after the rectangle.
        marks.push_back({field(kCode), field(kX1), field(kY1), field(kX2), field(kY2), field(kOption),
                         field(kFilled) != 0});
    }
    return marks;
}

std::optional<CorrectionMarks> ReadMarkFile(const std::filesystem::path& path)
{
    const std::optional<std::string> bytes = ReadFileHead(path, kMarkFileBytesRead);
    if (!bytes)
        return std::nullopt;
    return ParseMarkFile(*bytes);
}

} // namespace qmk
