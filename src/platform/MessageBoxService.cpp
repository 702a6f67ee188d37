/*
 * Routes message boxes through one installed service, whose pointer is not owned here. Without a
 * service, MessageBox answers Ok even for YesNo buttons, and ErrorMessageBox drops its text.
 */
#include "platform/MessageBoxService.h"

namespace {
MessageBoxService* g_messageBoxService = nullptr;
}

void SetMessageBoxService(MessageBoxService* service)
{
    g_messageBoxService = service;
}

MessageBoxService* GetMessageBoxService()
{
    return g_messageBoxService;
}

MessageResult MessageBox(const QString& text, MessageButtons buttons)
{
    if (!g_messageBoxService)
        return MessageResult::Ok;
    return g_messageBoxService->Show(text, buttons);
}

void ErrorMessageBox(const QString& text)
{
    if (g_messageBoxService)
        g_messageBoxService->ShowError(text);
}
