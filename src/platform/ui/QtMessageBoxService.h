#pragma once

#include "platform/MessageBoxService.h"

// Message boxes as Qt dialogs, parented to the active window.
class QtMessageBoxService : public MessageBoxService {
public:
    MessageResult Show(const QString& text, MessageButtons buttons) override;
    void ShowError(const QString& text) override;
};
