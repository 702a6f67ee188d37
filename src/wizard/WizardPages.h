#pragma once

#include <QtGlobal>

#include <array>

// The wizard's nine pages in page order, and the help topic of each.
namespace WizardPage {

enum Index : int {
    Welcome,
    Method,
    AutoDetect,
    Offline,
    Domino,
    Availability,
    ServerPreference,
    DiskStorage,
    SolutionList,
    Count
};

inline constexpr std::array<quint32, Count> HelpContexts{
    0x20095, // welcome
    0x20095, // interview method
    0x20089, // auto detect
    0x2008A, // offline interview
    0x2008D, // Domino install
    0x2008E, // availability
    0x2008F, // server preference
    0x20094, // disk storage
    0x20090, // solution list
};

}
