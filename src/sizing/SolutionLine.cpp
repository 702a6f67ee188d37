#include "sizing/SolutionLine.h"

#include "sizing/CSolution.h"

QString SolutionLine(const CSolution& s)
{
    // One pass, so that a "%" in a model name stays as it is.
    return QStringLiteral("%1x%2 %3X%4")
        .arg(QString::number(s.m_nNumServers), s.m_strModel, QString::number(s.m_nNumCPUs), s.m_strProcessor);
}
