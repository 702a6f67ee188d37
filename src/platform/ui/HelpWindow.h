#pragma once

#include "platform/HelpService.h"

#include <QDialog>

class QTextBrowser;

// The help service: topics are HTML pages in the resources, named by their
// context number in hexadecimal, shown in one small non-modal window whose
// contents are made when help is first asked for.
class HelpWindow : public QDialog, public HelpService {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent = nullptr);

    void ShowContents() override;
    void ShowTopic(quint32 context, quint32 command) override;

    static QString TopicPath(quint32 context);
    QString CurrentTopic() const;

private:
    void Build();
    void Open(const QString& path);

    QTextBrowser* m_browser = nullptr;
};
