#include "sizing/ui/CSizerProgressDlg.h"

#include "platform/ui/DialogBuilder.h"

#include <QCoreApplication>
#include <QProgressBar>

#include <algorithm>

namespace {

const DialogTemplate SizerProgressTemplate{
    161, 186, 28, QStringLiteral("Sizer Progress"),
    {{ControlKind::Custom, CSizerProgressDlg::ProgressBarId, 7, 7, 157, 14, QString()}}};

}

CSizerProgressDlg::CSizerProgressDlg(QWidget* parent)
    : QDialog(parent)
    , m_pBar(new QProgressBar(this))
{
    setObjectName(QStringLiteral("SizerProgress"));
    setWindowTitle(SizerProgressTemplate.caption);
    setModal(false);
    m_pBar->setRange(0, 100);
    m_pBar->setTextVisible(false);
    m_pBar->setAccessibleName(SizerProgressTemplate.caption);
    DialogBuilder builder(this);
    builder.Adopt(ProgressBarId, m_pBar);
    builder.Build(SizerProgressTemplate);
    setFixedSize(builder.DialogSize(SizerProgressTemplate));
}

void CSizerProgressDlg::Start()
{
    m_pBar->setValue(0);
    m_pBar->show();
    show();
    Repaint();
}

void CSizerProgressDlg::SetProgress(int n)
{
    m_pBar->setValue(std::clamp(n, 0, 100));
    Repaint();
}

void CSizerProgressDlg::Finish()
{
    hide();
}

int CSizerProgressDlg::Progress() const
{
    return m_pBar->value();
}

// The computation holds the event loop; paint now, but take no user input.
void CSizerProgressDlg::Repaint()
{
    repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
