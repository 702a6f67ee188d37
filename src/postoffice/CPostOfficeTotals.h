#pragma once

// Running totals of the existing cc:Mail installation.
class CPostOfficeTotals {
public:
    int m_nUsers = 0;
    float m_fStorageMB = 0.0f;
    int m_nPostOffices = 0;
};
