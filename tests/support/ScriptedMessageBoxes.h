#pragma once

#include "ScopedService.h"
#include "platform/MessageBoxService.h"

#include <QList>
#include <QStringList>

// Answers message boxes from a script of expected texts and buttons. A box
// that was not expected, or came with another text or other buttons, is a
// failure; so is an expected box that never came. Installs itself for its lifetime.
class ScriptedMessageBoxes : public MessageBoxService {
public:
    void Expect(const QString& text, MessageResult answer = MessageResult::Ok,
                MessageButtons buttons = MessageButtons::Ok);
    MessageResult Show(const QString& text, MessageButtons buttons) override;

    // Empty when every expected box came and nothing else did; otherwise what went wrong.
    QString Problems() const;
    QStringList Shown() const { return m_shown; }
    void Clear();

private:
    struct Expected {
        QString text;
        MessageResult answer;
        MessageButtons buttons;
    };
    QList<Expected> m_expected;
    QStringList m_shown;
    QStringList m_problems;
    ScopedMessageBoxService m_installed{this};
};

// Fails the test when the script was not followed.
#define VERIFY_MESSAGE_BOXES(boxes) \
    do { \
        const QString problems = (boxes).Problems(); \
        QVERIFY2(problems.isEmpty(), qPrintable(problems)); \
    } while (false)

// Use in a test's cleanup() on the test's std::unique_ptr to the boxes: takes
// them down whatever the outcome, then fails the test when the script was not
// followed.
#define END_MESSAGE_BOXES(boxes) \
    do { \
        const QString problems = (boxes) ? (boxes)->Problems() : QString(); \
        (boxes).reset(); \
        QVERIFY2(problems.isEmpty(), qPrintable(problems)); \
    } while (false)
