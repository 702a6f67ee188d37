#include "platform/ui/HelpWindow.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {
const QString ContentsPath = QStringLiteral("qrc:/help/contents.html");
}

HelpWindow::HelpWindow(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("helpWindow"));
    setWindowTitle(tr("Tessaline Sizer Help"));
}

// Built when help is first asked for: most runs never ask, and start-up should not wait for it.
void HelpWindow::Build()
{
    m_browser = new QTextBrowser(this);
    m_browser->setObjectName(QStringLiteral("helpBrowser"));
    m_browser->setOpenLinks(true);
    m_browser->setSearchPaths({QStringLiteral(":/help")});
    // The text browser ignores <link> style sheets, so the topics' one is set for every page.
    QFile css(QStringLiteral(":/help/help.css"));
    if (css.open(QIODevice::ReadOnly))
        m_browser->document()->setDefaultStyleSheet(QString::fromUtf8(css.readAll()));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    auto* contents = buttons->addButton(tr("&Contents"), QDialogButtonBox::ActionRole);
    connect(contents, &QPushButton::clicked, this, &HelpWindow::ShowContents);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::hide);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_browser);
    layout->addWidget(buttons);
    resize(460, 420);
}

QString HelpWindow::TopicPath(quint32 context)
{
    return QStringLiteral("qrc:/help/%1.html").arg(QString::number(context, 16).toUpper());
}

QString HelpWindow::CurrentTopic() const
{
    return m_browser ? m_browser->source().toString() : QString();
}

void HelpWindow::ShowContents()
{
    Open(ContentsPath);
}

void HelpWindow::ShowTopic(quint32 context, quint32 /*command*/)
{
    const QString path = TopicPath(context);
    // An unknown context number falls back to the contents rather than a blank page.
    Open(QFile::exists(path.mid(3)) ? path : ContentsPath);
}

void HelpWindow::Open(const QString& path)
{
    if (!m_browser)
        Build();
    m_browser->setSource(QUrl(path));
    show();
    raise();
    activateWindow();
}
