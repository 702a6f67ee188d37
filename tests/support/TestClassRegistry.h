#pragma once

#include <QObject>

#include <functional>

// Every test class of a folder registers itself; the folder's one executable runs them all.
int RegisterTestClass(const char* name, std::function<QObject*()> factory);

#define SIZER_TEST_CLASS(Class) \
    static const int Class##Registered = RegisterTestClass(#Class, [] { return new Class; });
