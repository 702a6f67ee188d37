#pragma once

#include <QString>

class QLineEdit;

// Reads a dialog's edits into its members the way the toolkit's dialog data
// exchange does: fields in the dialog's own order, the first one that does not
// read cleanly stops the exchange with the toolkit's message and gets the
// focus back; the fields after it are not read.
class DataExchange {
public:
    // An int: leading and trailing blanks allowed, an optional sign, digits.
    // Text that is not such a number leaves value unchanged.
    bool Int(QLineEdit* edit, int& value);
    // An int, stored in value, then checked against lower..upper.
    bool Int(QLineEdit* edit, int& value, int lower, int upper);
    bool Text(QLineEdit* edit, QString& value);

    bool Failed() const { return m_bFailed; }
    // The field that stopped the exchange; null while every field read cleanly.
    QLineEdit* FailedField() const { return m_pFailedField; }

    // The toolkit's integer reading, without the message.
    static bool ParseInt(const QString& text, int& value);

private:
    bool Fail(QLineEdit* edit, const QString& message);

    bool m_bFailed = false;
    QLineEdit* m_pFailedField = nullptr;
};

// Sets an edit's text and, like the toolkit's edits, notifies a change even
// when the text stays the same.
void SetEditText(QLineEdit* edit, const QString& text);
