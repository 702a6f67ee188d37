#pragma once

#include "platform/ProgressService.h"

// A progress window that shows nothing, for runs without a screen.
class NullProgress : public ProgressService {
public:
    void Start() override {}
    void SetProgress(int) override {}
    void Finish() override {}
};
