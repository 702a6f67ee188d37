#pragma once

#include "platform/SaveFileService.h"

#include <QList>
#include <QStringList>

// Answers save-file dialogs from a script: each answer is the name the user
// types (a path) or a cancel. A dialog that was not expected is a failure,
// and so is an answer never asked for. Installs itself for its lifetime.
class ScriptedSaveDialog : public SaveFileService {
public:
    ScriptedSaveDialog();
    ~ScriptedSaveDialog() override;

    void ExpectSave(const QString& typedPath);
    void ExpectCancel();
    std::optional<QString> GetSaveFileName(const SaveFileRequest& request) override;

    QList<SaveFileRequest> Requests() const { return m_requests; }
    // Empty when the script was followed; otherwise what went wrong.
    QString Problems() const;

private:
    QList<std::optional<QString>> m_answers;
    QList<SaveFileRequest> m_requests;
    QStringList m_problems;
};

#define VERIFY_SAVE_DIALOGS(dialogs)                                                                                   \
    do {                                                                                                               \
        const QString problems = (dialogs).Problems();                                                                 \
        QVERIFY2(problems.isEmpty(), qPrintable(problems));                                                            \
    } while (false)
