#pragma once

#include <QString>

#include <optional>

// What a save-file dialog is asked for: one filter entry such as
// "HTML Files (*.html)" and the extension added to a name typed without one.
struct SaveFileRequest {
    QString filter;
    QString defaultExtension;
};

// How the program asks for a file name to save under. The GUI installs a Qt
// dialog, tests a scripted one. The dialog asks before replacing a file.
class SaveFileService {
public:
    virtual ~SaveFileService() = default;
    // The path the user chose, as typed; nullopt when the dialog was cancelled.
    virtual std::optional<QString> GetSaveFileName(const SaveFileRequest& request) = 0;
};

void SetSaveFileService(SaveFileService* service);

// Runs the installed dialog and adds the default extension to a chosen name
// that has none; nullopt when cancelled or when no dialog is installed.
std::optional<QString> AskSaveFileName(const SaveFileRequest& request);
