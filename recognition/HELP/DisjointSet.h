// Union-find set whose final labels follow the order of the roots, which the sheet finder relies on.
#pragma once

#include <vector>

// Union by size: on equal sizes the first argument's root stays root, and Finalize numbers the roots
// in index order. Both rules fix the labels that LabelComponents hands out. Find compresses the
// paths it walks, which never changes which element is a root.
class CDisjointSet {
public:
    explicit CDisjointSet(int elementCount);

    // Starts over with elementCount single-element sets, keeping the storage already allocated.
    void Reset(int elementCount);

    void Union(int a, int b);
    int Find(int i);

    // Gives every element its final label; LabelOf, SizeOf and ComponentCount are valid afterwards.
    void Finalize();
    int LabelOf(int i) const;
    int SizeOf(int label) const;
    int ComponentCount() const;

private:
    int m_nElementCount = 0;
    // >= 0: index of the parent; < 0: a root, minus the size of its set.
    std::vector<int> m_aParent;
    std::vector<int> m_aLabel;
    std::vector<int> m_aLabelSize;
};
