/*
 * Stores solutions in a doubling block that is replaced on growth, so a reference from ElementAt
 * lasts only until the array next grows.
 */
#include "sizing/CSolutionArray.h"

void CSolutionArray::EnsureCapacity(int n)
{
    int capacity = m_nCapacity == 0 ? 1 : m_nCapacity;
    // From an empty array, n = 5 goes 1, 2, 4, 8.
    while (capacity < n)
        capacity *= 2;
    auto block = std::make_unique<CSolution[]>(size_t(capacity));
    for (int i = 0; i < m_nCount; ++i)
        block[size_t(i)] = m_pData[size_t(i)];
    m_pData = std::move(block);
    m_nCapacity = capacity;
}

void CSolutionArray::Add(const CSolution& solution)
{
    if (m_nCount == m_nCapacity)
        EnsureCapacity(m_nCount + 1);
    m_pData[size_t(m_nCount)] = solution;
    ++m_nCount;
}

CSolution& CSolutionArray::ElementAt(int i)
{
    Q_ASSERT(i >= 0);
    if (i >= m_nCapacity)
        EnsureCapacity(i + 1);
    // Access past the end extends the count.
    if (i >= m_nCount)
        m_nCount = i + 1;
    return m_pData[size_t(i)];
}
