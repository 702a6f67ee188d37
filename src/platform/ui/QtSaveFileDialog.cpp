/*
 * Runs a modal save dialog set up from the request and returns the chosen path, or nullopt when
 * the user cancels. The folder is remembered in the object, so only calls on the same instance
 * share it.
 */
#include "platform/ui/QtSaveFileDialog.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

std::optional<QString> QtSaveFileDialog::GetSaveFileName(const SaveFileRequest& request)
{
    QFileDialog dialog(QApplication::activeWindow());
    dialog.setObjectName(QStringLiteral("saveFileDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(request.filter);
    dialog.setDefaultSuffix(request.defaultExtension);
    // Not the working directory: the desktop starts the program in the home
    // folder, which is seldom where reports belong.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The remembered folder may have been removed since the last save.
    if (!m_strLastFolder.isEmpty() && QDir(m_strLastFolder).exists())
        dialog.setDirectory(m_strLastFolder);
    else
        dialog.setDirectory(QDir(documents).exists() ? documents : QDir::homePath());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const QString chosen = dialog.selectedFiles().first();
    // Reached only after acceptance, so cancelling leaves the remembered folder as it was.
    m_strLastFolder = QFileInfo(chosen).absolutePath();
    return chosen;
}
