#pragma once

#include "platform/MessageBoxService.h"

// Message boxes as Qt dialogs, parented to the active window.
class QtMessageBoxService : public MessageBoxService {
public:
    // Every box carries the program's name.
    static inline const QString Caption = QStringLiteral("Tessaline Migration Sizer");

    MessageResult Show(const QString& text, MessageButtons buttons) override;
    void ShowError(const QString& text) override;
};
