#pragma once

#include "settings/CRegistryException.h"

#include <QtGlobal>

#include <functional>

// The code of the registry exception that call throws, or -1 when it throws none.
inline qint32 ThrownCode(const std::function<void()>& call)
{
    try {
        call();
    } catch (const CRegistryException& e) {
        return e.m_lErrorCode;
    }
    return -1;
}
