// Union-find set with size-ordered unions and root-ordered labels.
#include "HELP/DisjointSet.h"

CDisjointSet::CDisjointSet(int elementCount)
    : m_nElementCount(elementCount), m_aParent(elementCount, -1), m_aLabel(elementCount, 0)
{
}

void CDisjointSet::Union(int a, int b)
{
    if (a == b)
        return;
    const int ra = Find(a);
    const int rb = Find(b);
    if (ra == rb)
        return;
    const int joint = m_aParent[ra] + m_aParent[rb];
    if (m_aParent[ra] > m_aParent[rb]) {
        m_aParent[ra] = rb;
        m_aParent[rb] = joint;
    } else {
        m_aParent[rb] = ra;
        m_aParent[ra] = joint;
    }
}

int CDisjointSet::Find(int i) const
{
    while (m_aParent[i] >= 0)
        i = m_aParent[i];
    return i;
}

void CDisjointSet::Finalize()
{
    m_mapLabelSize.clear();
    int nextLabel = 0;
    for (int i = 0; i < m_nElementCount; ++i) {
        if (m_aParent[i] < 0) {
            m_aLabel[i] = nextLabel;
            m_mapLabelSize[nextLabel] = -m_aParent[i];
            ++nextLabel;
        }
    }
    m_nComponentCount = nextLabel;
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
    return m_mapLabelSize.at(label);
}

int CDisjointSet::ComponentCount() const
{
    return m_nComponentCount;
}
