#pragma once

#include "sizing/CSolution.h"

#include <memory>

// The growable set of solutions. The block only grows, to a power of two, and
// every element of it is a constructed CSolution, also beyond m_nCount:
// RemoveAll keeps the block, so a later ElementAt may see an earlier
// computation's values.
class CSolutionArray {
public:
    CSolutionArray() = default;
    virtual ~CSolutionArray() = default;
    CSolutionArray(const CSolutionArray&) = delete;
    CSolutionArray& operator=(const CSolutionArray&) = delete;

    virtual void RemoveAll() { m_nCount = 0; }
    void EnsureCapacity(int n);
    void Add(const CSolution& solution);
    CSolution& ElementAt(int i);

    std::unique_ptr<CSolution[]> m_pData;
    int m_nCapacity = 0;
    int m_nCount = 0;
};
