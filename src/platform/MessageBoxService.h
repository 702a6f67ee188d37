#pragma once

#include <QString>

enum class MessageButtons { Ok, OkCancel };
enum class MessageResult { Ok, Cancel };

// How the program shows a message box. The GUI installs a Qt implementation,
// tests a scripted one, so core code can ask the user without a window.
class MessageBoxService {
public:
    virtual ~MessageBoxService() = default;
    virtual MessageResult Show(const QString& text, MessageButtons buttons) = 0;
};

void SetMessageBoxService(MessageBoxService* service);
MessageBoxService* GetMessageBoxService();

// Shows text through the installed service; without one the answer is Ok.
MessageResult MessageBox(const QString& text, MessageButtons buttons = MessageButtons::Ok);
