/*
 * Asks the installed dialog service for a path and completes a name typed without an extension.
 */
#include "platform/SaveFileService.h"

#include <QFileInfo>

namespace {
SaveFileService* g_saveFileService = nullptr;
}

void SetSaveFileService(SaveFileService* service)
{
    g_saveFileService = service;
}

std::optional<QString> AskSaveFileName(const SaveFileRequest& request)
{
    if (!g_saveFileService)
        return std::nullopt;
    std::optional<QString> path = g_saveFileService->GetSaveFileName(request);
    // With the default "html", "report" becomes "report.html", while "report.txt" keeps its own
    // suffix.
    if (path && QFileInfo(*path).suffix().isEmpty() && !request.defaultExtension.isEmpty())
        *path += QLatin1Char('.') + request.defaultExtension;
    return path;
}
