#pragma once

#include "platform/MessageBoxService.h"

// Message boxes of a run without a window: each text goes to standard error
// and is answered with OK, which goes on wherever a box offers a choice.
class StderrMessageBoxes : public MessageBoxService {
public:
    MessageResult Show(const QString& text, MessageButtons buttons) override;
};
