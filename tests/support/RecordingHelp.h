#pragma once

#include "ScopedService.h"
#include "platform/HelpService.h"

#include <QStringList>

// Records every help request as "contents" or "topic <context in hex> <command>".
// Installs itself for its lifetime.
class RecordingHelp : public HelpService {
public:
    void ShowContents() override { calls << QStringLiteral("contents"); }
    void ShowTopic(quint32 context, quint32 command) override
    {
        calls << QStringLiteral("topic %1 %2").arg(context, 0, 16).arg(command);
    }

    QStringList calls;

private:
    ScopedHelpService m_installed{this};
};
