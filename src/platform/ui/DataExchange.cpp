/*
 * Reads line edits one after another and remembers the first failure: once it is set, later Int
 * and Text calls return false and leave their values alone, so one object serves one pass.
 */
#include "platform/ui/DataExchange.h"

#include "platform/IntegerField.h"
#include "platform/MessageBoxService.h"

#include <QLineEdit>

bool DataExchange::ParseInt(const QString& text, int& value)
{
    return IntegerField::Parse(text, value);
}

bool DataExchange::Fail(QLineEdit* edit, const QString& message)
{
    m_bFailed = true;
    m_pFailedField = edit;
    MessageBox(message);
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
    return false;
}

bool DataExchange::Int(QLineEdit* edit, int& value)
{
    if (m_bFailed)
        return false;
    if (!ParseInt(edit->text(), value))
        return Fail(edit, IntegerField::NotAnIntegerMessage());
    return true;
}

bool DataExchange::Int(QLineEdit* edit, int& value, int lower, int upper)
{
    // A number out of range has already been stored in value when the call returns false.
    if (!Int(edit, value))
        return false;
    if (value < lower || value > upper)
        return Fail(edit, IntegerField::OutOfRangeMessage(lower, upper));
    return true;
}

bool DataExchange::Text(QLineEdit* edit, QString& value)
{
    if (m_bFailed)
        return false;
    value = edit->text();
    return true;
}

void SetEditText(QLineEdit* edit, const QString& text)
{
    // QLineEdit::setText emits textChanged only for a different text, so the equal case emits it
    // here.
    if (edit->text() == text)
        emit edit->textChanged(text);
    else
        edit->setText(text);
}
