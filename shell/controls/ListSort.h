// Row order of the result lists: how the cells of one column compare, and the stable order they give.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// How a column's cells compare when its list is sorted by it.
enum class SortKey {
    None,    // every cell equal: sorting by this column keeps the order
    Integer, // the leading whole number of the text, 0 when there is none ("0012" equals "12")
    Real,    // the leading decimal number of the text, 0 when there is none
};

// 1 when a sorts after b, -1 when before, 0 when equal; the cell texts are read in the "C" locale.
int CompareCells(const QString& a, const QString& b, SortKey key);

// Row indexes of `cells` in sorted order; rows that compare equal keep their order.
std::vector<int> SortedRowOrder(const QStringList& cells, SortKey key, bool ascending);
