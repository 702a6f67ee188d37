#pragma once

#include "platform/SaveFileService.h"

// The save-file dialog of the desktop, owned by the active window. It adds the
// default extension, asks before replacing a file and only accepts a name in
// an existing directory.
class QtSaveFileDialog : public SaveFileService {
public:
    std::optional<QString> GetSaveFileName(const SaveFileRequest& request) override;
};
