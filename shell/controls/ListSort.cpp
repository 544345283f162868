// Row order of the result lists.
#include "ListSort.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <string>

namespace {

// The numbers are read the way the C library's atoi and atof read them: leading blanks, a sign, then
// as many characters as form a number; nothing readable gives 0. Whole numbers are read into 64 bits,
// so that exam numbers longer than nine digits still order correctly.
const char* skipBlanksAndPlus(const char* first, const char* last)
{
    while (first != last && (*first == ' ' || (*first >= '\t' && *first <= '\r')))
        ++first;
    if (first != last && *first == '+' && first + 1 != last && first[1] != '-')
        ++first;
    return first;
}

std::int64_t leadingInteger(const std::string& text)
{
    const char* last = text.data() + text.size();
    const char* first = skipBlanksAndPlus(text.data(), last);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    if (error == std::errc::result_out_of_range)
        return first != last && *first == '-' ? INT64_MIN : INT64_MAX;
    return error == std::errc() ? value : 0;
}

double leadingReal(const std::string& text)
{
    const char* last = text.data() + text.size();
    const char* first = skipBlanksAndPlus(text.data(), last);
    double value = 0.0;
    const auto [end, error] = std::from_chars(first, last, value);
    // A "nan" cell counts as 0, so that the order stays a strict weak ordering.
    return error == std::errc() && !std::isnan(value) ? value : 0.0;
}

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
        return compareValues(leadingInteger(a.toStdString()), leadingInteger(b.toStdString()));
    case SortKey::Real:
        return compareValues(leadingReal(a.toStdString()), leadingReal(b.toStdString()));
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
