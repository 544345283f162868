// Union-find set whose final labels follow the order of the roots, which the sheet finder relies on.
#pragma once

#include <map>
#include <vector>

// Union by size without path compression: on equal sizes the first argument's root stays root, and
// Finalize numbers the roots in index order. Both rules fix the labels that LabelComponents hands out.
class CDisjointSet {
public:
    explicit CDisjointSet(int elementCount);

    void Union(int a, int b);
    int Find(int i) const;

    // Gives every element its final label; LabelOf, SizeOf and ComponentCount are valid afterwards.
    void Finalize();
    int LabelOf(int i) const;
    int SizeOf(int label) const;
    int ComponentCount() const;

private:
    int m_nElementCount;
    int m_nComponentCount = 0;
    // >= 0: index of the parent; < 0: a root, minus the size of its set.
    std::vector<int> m_aParent;
    std::vector<int> m_aLabel;
    std::map<int, int> m_mapLabelSize;
};
