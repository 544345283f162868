// The pictures listed in the image-folder window: one row per file with its status and region.
#include "ImageListTable.h"

#include <algorithm>

void ImageListTable::append(const std::string& fileName, const std::string& path, const std::string& sizeText)
{
    // Every row gets all kColumnCount cells, so status, region and note start empty, and counts()
    // treats the empty status as unprocessed.
    std::vector<std::string> row(kColumnCount);
    // Numbered from the current row count: with 3 rows the new row gets "4".
    row[kSequence] = std::to_string(rowCount() + 1);
    row[kFileName] = fileName;
    row[kPath] = path;
    row[kSize] = sizeText;
    m_rows.push_back(std::move(row));
}

const std::string& ImageListTable::cell(int row, int column) const
{
    // A static empty string, so the reference returned for any cell outside the table stays valid
    // after the call.
    static const std::string kEmpty;
    if (!contains(row) || column < 0 || column >= kColumnCount)
        return kEmpty;
    return m_rows[row][column];
}

void ImageListTable::setCell(int row, int column, std::string text)
{
    // A row or column outside the table is ignored without any sign to the caller.
    if (contains(row) && column >= 0 && column < kColumnCount)
        m_rows[row][column] = std::move(text);
}

void ImageListTable::removeRow(int row)
{
    if (contains(row))
        m_rows.erase(m_rows.begin() + row);
}

void ImageListTable::removeSucceeded()
{
    // Needs the exact status text, and relies on every row having kColumnCount cells so that
    // row[kStatus] exists.
    std::erase_if(m_rows, [](const std::vector<std::string>& row) { return row[kStatus] == kStatusSucceeded; });
}

void ImageListTable::setRegionOfAll(const std::string& regionText)
{
    for (auto& row : m_rows)
        row[kRegion] = regionText;
}

ImageListTable::Counts ImageListTable::counts() const
{
    Counts counts;
    counts.total = rowCount();
    for (const auto& row : m_rows) {
        const std::string& status = row[kStatus];
        // A status other than these three counts only in total, so succeeded + failed +
        // unprocessed can be less than total.
        if (status == kStatusSucceeded)
            ++counts.succeeded;
        else if (status == kStatusFailed)
            ++counts.failed;
        else if (status.empty())
            ++counts.unprocessed;
    }
    return counts;
}
