#pragma once

#include <QString>

enum class MessageButtons { Ok, OkCancel, YesNo };
enum class MessageResult { Ok, Cancel, Yes, No };

// How the program shows a message box. The GUI installs a Qt implementation,
// tests a scripted one, so core code can ask the user without a window.
class MessageBoxService {
public:
    virtual ~MessageBoxService() = default;
    virtual MessageResult Show(const QString& text, MessageButtons buttons) = 0;
    // An error report with one OK button; a service may mark it with a stop icon.
    virtual void ShowError(const QString& text) { Show(text, MessageButtons::Ok); }
};

void SetMessageBoxService(MessageBoxService* service);
MessageBoxService* GetMessageBoxService();

// Shows text through the installed service; without one the answer is Ok.
MessageResult MessageBox(const QString& text, MessageButtons buttons = MessageButtons::Ok);
void ErrorMessageBox(const QString& text);
