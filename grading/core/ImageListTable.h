// The pictures listed in the image-folder window: one row per file with its status and region.
#pragma once

#include <string>
#include <string_view>
#include <vector>

inline constexpr std::string_view kStatusSucceeded = "成功";
inline constexpr std::string_view kStatusFailed = "失败";

// Rows keep the order they were listed in. The sequence number is given when a row is added and never
// renumbered, so deleted rows leave gaps.
class ImageListTable {
public:
    enum Column { kSequence, kFileName, kPath, kStatus, kRegion, kSize, kNote, kColumnCount };

    struct Counts {
        int total = 0;
        int succeeded = 0;
        int failed = 0;
        int unprocessed = 0;
    };

    // Appends a row: sequence = row count + 1, the file name, its path and its size text ("%d*%d",
    // or empty for a file whose header gives no size).
    void append(const std::string& fileName, const std::string& path, const std::string& sizeText);

    int rowCount() const { return static_cast<int>(m_rows.size()); }
    bool contains(int row) const { return row >= 0 && row < rowCount(); }
    // Empty for a cell outside the table.
    const std::string& cell(int row, int column) const;
    void setCell(int row, int column, std::string text);

    void removeRow(int row);
    void clear() { m_rows.clear(); }
    // Removes every row whose status is "成功", keeping the others in order.
    void removeSucceeded();
    // The region of `row` copied to every row; an empty text clears every region.
    void setRegionOfAll(const std::string& regionText);

    // Rows by exact status text: "成功", "失败" and empty.
    Counts counts() const;

private:
    std::vector<std::vector<std::string>> m_rows;
};
