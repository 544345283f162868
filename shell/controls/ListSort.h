// Row order of the result lists: how the cells of one column compare, and the stable order they give.
#pragma once

#include <QString>
#include <QStringList>

#include <string>
#include <string_view>
#include <vector>

// How a column's cells compare when its list is sorted by it.
enum class SortKey {
    None,    // every cell equal: sorting by this column keeps the order
    Integer, // the leading whole number of the text, 0 when there is none ("0012" equals "12")
    Real,    // the leading decimal number of the text, 0 when there is none
    Class,   // as Integer, then the text among equal numbers, so a class written as text ("高二(3)班") stands together
};

// 1 when a sorts after b, -1 when before, 0 when equal; the cell texts are read in the "C" locale.
int CompareCells(std::string_view a, std::string_view b, SortKey key);
int CompareCells(const QString& a, const QString& b, SortKey key);

// Row indexes of `cells` in sorted order; rows that compare equal keep their order.
std::vector<int> SortedRowOrder(const std::vector<std::string>& cells, SortKey key, bool ascending);
std::vector<int> SortedRowOrder(const QStringList& cells, SortKey key, bool ascending);

// The column a list was last sorted by and the direction, as header clicks and sort buttons change them.
struct SortState {
    int column = -1; // no column sorted yet
    bool ascending = true;

    // The same column again reverses the direction; another column sorts ascending.
    void clickHeader(int sortColumn);
    // A sort button reverses the direction whatever was sorted before, so the first press after
    // construction sorts descending.
    void pressButton(int sortColumn);
};
