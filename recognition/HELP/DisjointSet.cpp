// Union-find set with size-ordered unions and root-ordered labels.
#include "HELP/DisjointSet.h"

CDisjointSet::CDisjointSet(int elementCount)
{
    Reset(elementCount);
}

void CDisjointSet::Reset(int elementCount)
{
    // Each element starts as its own root with a stored value of -1, meaning a set of size 1.
    m_nElementCount = elementCount;
    m_aParent.assign(elementCount, -1);
    m_aLabel.assign(elementCount, 0);
    m_aLabelSize.clear();
}

void CDisjointSet::Union(int a, int b)
{
    if (a == b)
        return;
    const int ra = Find(a);
    const int rb = Find(b);
    if (ra == rb)
        return;
    // Both values are negative sizes, so their sum is minus the size of the joined set.
    const int joint = m_aParent[ra] + m_aParent[rb];
    // The less negative value belongs to the smaller set, which goes under the other root. For
    // sizes 3 and 5, -3 > -5, so ra moves under rb and rb stores -8.
    if (m_aParent[ra] > m_aParent[rb]) {
        m_aParent[ra] = rb;
        m_aParent[rb] = joint;
    } else {
        m_aParent[rb] = ra;
        m_aParent[ra] = joint;
    }
}

int CDisjointSet::Find(int i)
{
    int root = i;
    while (m_aParent[root] >= 0)
        root = m_aParent[root];
    // The second pass points every element on the walked path straight at the root.
    while (m_aParent[i] >= 0) {
        const int next = m_aParent[i];
        m_aParent[i] = root;
        i = next;
    }
    return root;
}

void CDisjointSet::Finalize()
{
    m_aLabelSize.clear();
    for (int i = 0; i < m_nElementCount; ++i) {
        if (m_aParent[i] < 0) {
            // Roots receive labels in index order, and each label's size is recorded as minus its
            // stored value.
            m_aLabel[i] = static_cast<int>(m_aLabelSize.size());
            m_aLabelSize.push_back(-m_aParent[i]);
        }
    }
    for (int i = 0; i < m_nElementCount; ++i) {
        if (m_aParent[i] >= 0)
            m_aLabel[i] = m_aLabel[Find(i)];
    }
}

int CDisjointSet::LabelOf(int i) const
{
    return m_aLabel[i];
}

int CDisjointSet::SizeOf(int label) const
{
    return m_aLabelSize.at(label);
}

int CDisjointSet::ComponentCount() const
{
    return static_cast<int>(m_aLabelSize.size());
}
