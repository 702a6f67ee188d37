/*
 * Builds a modal message box for each call, runs it and turns the button pressed into a
 * MessageResult. Show picks the icon from the button set, while ShowError uses the critical icon
 * with a lone OK button and drops the result. Both go through Run, which returns once the box is
 * closed.
 */
#include "platform/ui/QtMessageBoxService.h"

#include <QApplication>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>

namespace {

// The window manager cuts a caption that is wider than the box's title bar, so
// even a one-line box is made as wide as its caption in a bold title font plus
// room for the title bar's icon and buttons.
void FitCaption(QMessageBox& box)
{
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid)
        return;
    QFont bold = box.font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    const int width = metrics.horizontalAdvance(box.windowTitle()) + 8 * metrics.height();
    // The empty row spans the whole grid and has no height, so it only forces a minimum width. A
    // 200 pixel caption in a 20 pixel high font asks for 200 + 8 * 20 = 360 pixels.
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

QMessageBox::Icon IconOf(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::OkCancel:
        return QMessageBox::Warning;
    case MessageButtons::YesNo:
        return QMessageBox::NoIcon;
    case MessageButtons::Ok:
        break;
    }
    return QMessageBox::Information;
}

MessageResult Run(const QString& text, MessageButtons buttons, QMessageBox::Icon icon)
{
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(QtMessageBoxService::Caption);
    box.setIcon(icon);
    box.setText(text);
    // Shows characters such as < and & as they are, where automatic detection could take the text
    // for markup.
    box.setTextFormat(Qt::PlainText);
    switch (buttons) {
    case MessageButtons::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        // Esc and the title bar's close button count as this button, so dismissing the box gives
        // Cancel here, No for a question and Ok for a plain notice.
        box.setEscapeButton(QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Ok);
        break;
    case MessageButtons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setEscapeButton(QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        break;
    case MessageButtons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        box.setEscapeButton(QMessageBox::Ok);
        box.setDefaultButton(QMessageBox::Ok);
        break;
    }
    // Measures the window title, so the title has to be set before this.
    FitCaption(box);
    switch (box.exec()) {
    case QMessageBox::Ok:
        return MessageResult::Ok;
    case QMessageBox::Yes:
        return MessageResult::Yes;
    case QMessageBox::No:
        return MessageResult::No;
    default:
        return MessageResult::Cancel;
    }
}

}

MessageResult QtMessageBoxService::Show(const QString& text, MessageButtons buttons)
{
    return Run(text, buttons, IconOf(buttons));
}

void QtMessageBoxService::ShowError(const QString& text)
{
    Run(text, MessageButtons::Ok, QMessageBox::Critical);
}
