#pragma once

#include "platform/SaveFileService.h"

#include <QString>

// The save-file dialog of the desktop, owned by the active window. It adds the
// default extension, asks before replacing a file and only accepts a name in
// an existing directory. It opens in the folder of the last save of this
// session, else in Documents (the home folder when there is none).
class QtSaveFileDialog : public SaveFileService {
public:
    std::optional<QString> GetSaveFileName(const SaveFileRequest& request) override;

private:
    QString m_strLastFolder;
};
