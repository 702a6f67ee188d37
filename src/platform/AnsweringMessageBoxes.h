#pragma once

#include "platform/MessageBoxService.h"

#include <QStringList>

// Message boxes for unattended runs: each text goes to standard error and is
// answered from a fixed list ("ok", "cancel", "yes" or "no"; Ok, or No for a
// question, once the list is used up).
class AnsweringMessageBoxes : public MessageBoxService {
public:
    explicit AnsweringMessageBoxes(const QStringList& answers);
    MessageResult Show(const QString& text, MessageButtons buttons) override;

private:
    QStringList m_answers;
};
