#pragma once

#include <QtGlobal>

// Shows help topics by context number.
class HelpService {
public:
    virtual ~HelpService() = default;
    virtual void ShowContents() = 0;
    virtual void ShowTopic(quint32 context, quint32 command) = 0;
};

void SetHelpService(HelpService* service);
HelpService* GetHelpService();
