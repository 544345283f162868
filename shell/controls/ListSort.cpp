// Row order of the result lists.
#include "ListSort.h"

#include "CNumbers.h"

#include <algorithm>
#include <numeric>
#include <string>

namespace {

// Three-way compare built only from > and <, so values that are neither greater nor smaller come
// out as 0; for doubles this puts a NaN level with everything. Example: compareValues(3, 5) gives
// -1.
template <typename T>
int compareValues(T a, T b)
{
    return a > b ? 1 : (a < b ? -1 : 0);
}

} // namespace

int CompareCells(std::string_view a, std::string_view b, SortKey key)
{
    switch (key) {
    case SortKey::Integer:
        return compareValues(qmk::LeadingInteger64(a), qmk::LeadingInteger64(b));
    case SortKey::Real:
        return compareValues(qmk::LeadingReal(a), qmk::LeadingReal(b));
    // A nonzero Integer result decides on its own. Only on a numeric tie are the whole texts
    // compared byte by byte as string_views, so two Class cells are equal only when their texts
    // are identical.
    case SortKey::Class:
        if (const int byNumber = CompareCells(a, b, SortKey::Integer))
            return byNumber;
        return compareValues(a, b);
    // None falls through to 0, so every row ties and the stable sort leaves the rows as they were.
    case SortKey::None:
        break;
    }
    return 0;
}

int CompareCells(const QString& a, const QString& b, SortKey key)
{
    // Both texts are converted to std::string temporaries, which live until the call returns.
    return CompareCells(a.toStdString(), b.toStdString(), key);
}

std::vector<int> SortedRowOrder(const std::vector<std::string>& cells, SortKey key, bool ascending)
{
    std::vector<int> order(cells.size());
    // Starts from the identity order 0..n-1; the comparator looks up each row's cell by these
    // indexes.
    std::iota(order.begin(), order.end(), 0);
    // Descending flips the test instead of reversing the result, so equal rows keep their order in
    // both directions. Example: Integer cells {"2","1","2"} give [1,0,2] ascending and [0,2,1]
    // descending.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const int result = CompareCells(cells[static_cast<std::size_t>(a)], cells[static_cast<std::size_t>(b)], key);
        return ascending ? result < 0 : result > 0;
    });
    return order;
}

std::vector<int> SortedRowOrder(const QStringList& cells, SortKey key, bool ascending)
{
    std::vector<std::string> texts;
    for (const QString& cell : cells)
        texts.push_back(cell.toStdString());
    return SortedRowOrder(texts, key, ascending);
}

void SortState::clickHeader(int sortColumn)
{
    // Example: from the default state, clicking column 2 sets column 2, ascending; clicking 2
    // again turns it descending.
    ascending = sortColumn == column ? !ascending : true;
    column = sortColumn;
}

void SortState::pressButton(int sortColumn)
{
    // Toggles whatever the column was, so from the default state the first press sorts descending.
    ascending = !ascending;
    column = sortColumn;
}
