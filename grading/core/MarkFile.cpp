// Mark file text; ASCII only, so no code-page conversion is involved.
#include "MarkFile.h"

#include "GradeFolder.h"
#include "TextFile.h"

std::optional<std::filesystem::path> MarkFilePath(std::string_view grade, std::string_view examNumber)
{
    return StudentFilePath(grade, examNumber, ".qmk");
}

std::string MarkFileBytes(std::span<const MarkPoint, kMarkTableSize> markTable)
{
    std::string bytes;
    for (const MarkPoint& mark : markTable) {
        // Entries with code 0 are skipped, so a table without codes gives an empty file.
        if (mark.nCode == 0)
            continue;
        // The second field is the code's last decimal digit: code 23 writes "23,3,".
        for (const int field : {mark.nCode, mark.nCode % 10, mark.x1, mark.y1, mark.x2, mark.y2})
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
    // Without a path it returns false before anything is written.
    return path && qmk::WriteFileAtomically(*path, MarkFileBytes(markTable));
}
