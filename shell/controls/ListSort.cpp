// Row order of the result lists.
#include "ListSort.h"

#include "CNumbers.h"

#include <algorithm>
#include <numeric>
#include <string>

namespace {

template <typename T>
int compareValues(T a, T b)
{
    return a > b ? 1 : (a < b ? -1 : 0);
}

} // namespace

int CompareCells(const QString& a, const QString& b, SortKey key)
{
    switch (key) {
    case SortKey::Integer:
        return compareValues(qmk::LeadingInteger64(a.toStdString()), qmk::LeadingInteger64(b.toStdString()));
    case SortKey::Real:
        return compareValues(qmk::LeadingReal(a.toStdString()), qmk::LeadingReal(b.toStdString()));
    case SortKey::None:
        break;
    }
    return 0;
}

std::vector<int> SortedRowOrder(const QStringList& cells, SortKey key, bool ascending)
{
    std::vector<int> order(static_cast<std::size_t>(cells.size()));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const int result = CompareCells(cells[a], cells[b], key);
        return ascending ? result < 0 : result > 0;
    });
    return order;
}
