#include "configurator/CConfiguratorCheck.h"

#include "configurator/UserProxyFactory.h"
#include "platform/StringToInt.h"
#include "platform/CFieldTokenizer.h"
#include "settings/SizerProfile.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include <climits>

namespace {

const QString AgentName = QStringLiteral("Tessaline Migration Sizer for cc:Mail to GroupWise \n");
const QString Referer = QStringLiteral("/lobby/groupwise \n");

// A line feed inside a header value would end the header early.
QByteArray HeaderValue(const QString& text)
{
    QByteArray value = text.toUtf8();
    value.replace('\r', "").replace('\n', "");
    return value;
}

// One manager for every check: it keeps connections open between requests.
QNetworkAccessManager* Manager()
{
    static QPointer<QNetworkAccessManager> manager;
    if (!manager) {
        manager = new QNetworkAccessManager(QCoreApplication::instance());
        manager->setProxyFactory(new UserProxyFactory);
        manager->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    }
    return manager;
}

int TimeoutMilliseconds()
{
    int seconds = StringToInt(SizerProfile::Open().GetString(SizerProfile::ConfiguratorSection, SizerProfile::TimeoutKey));
    if (seconds <= 0)
        seconds = CConfiguratorCheck::DefaultTimeoutSeconds;
    return qMin(seconds, INT_MAX / 1000) * 1000;
}

bool HoldsMarker(const QString& text, const QString& marker)
{
    return !marker.isEmpty() && text.contains(marker);
}

}

CConfiguratorCheck::CConfiguratorCheck(const QString& url)
{
    const QUrl parsed(url);
    const QString scheme = parsed.scheme();
    if (!parsed.isValid() || scheme.isEmpty() || parsed.host().isEmpty())
        return;
    if (scheme == QLatin1String("http"))
        m_strService = QStringLiteral("HTTP");
    else if (scheme == QLatin1String("https"))
        m_strService = QStringLiteral("HTTPS");
    else if (scheme == QLatin1String("ftp"))
        m_strService = QStringLiteral("FTP");
    else if (scheme == QLatin1String("gopher"))
        m_strService = QStringLiteral("GOPHER");
    else
        m_strService = QStringLiteral("OTHERS");
    const int standardPort = scheme == QLatin1String("https") ? 443
        : scheme == QLatin1String("http")                    ? 80
        : scheme == QLatin1String("ftp")                     ? 21
        : scheme == QLatin1String("gopher")                  ? 70
                                                             : 0;
    m_strServer = parsed.host();
    m_nPort = quint16(parsed.port(standardPort));
    m_strObject = parsed.path(QUrl::FullyEncoded);
    if (m_strObject.isEmpty())
        m_strObject = QStringLiteral("/");
    if (parsed.hasQuery())
        m_strObject += QLatin1Char('?') + parsed.query(QUrl::FullyEncoded);
}

CConfiguratorCheck::~CConfiguratorCheck()
{
    Abort();
}

int CConfiguratorCheck::Run(const QString& marker1, const QString& marker2)
{
    int result = Unreachable;
    QEventLoop loop;
    Start(marker1, marker2, [&](int r) {
        result = r;
        loop.quit();
    });
    // Paint events still come through; clicks wait, so the wizard is not re-entered mid-check.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    // A loop ended from outside leaves the request pending; its callback must not outlive this frame.
    Abort();
    return result;
}

void CConfiguratorCheck::Start(const QString& marker1, const QString& marker2, std::function<void(int)> done)
{
    Abort();
    m_dwStatusCode = 0;
    m_strErrorText.clear();
    m_answer.clear();
    m_strMarker1 = marker1;
    m_strMarker2 = marker2;
    m_done = std::move(done);
    m_pContext = std::make_unique<QObject>();
    m_pTimer = new QTimer(m_pContext.get());
    m_pTimer->setSingleShot(true);

    if (!m_strService.startsWith(QLatin1String("HTTP"))) {
        QObject::connect(m_pTimer, &QTimer::timeout, m_pContext.get(), [this] { Finish(Accepted); });
        m_pTimer->start(0);
        return;
    }

    QUrl url;
    url.setScheme(m_strService.toLower());
    url.setHost(m_strServer);
    if (m_nPort != (m_strService == QLatin1String("HTTPS") ? 443 : 80))
        url.setPort(m_nPort);
    const qsizetype query = m_strObject.indexOf(QLatin1Char('?'));
    url.setPath(m_strObject.left(query), QUrl::TolerantMode);
    if (query >= 0)
        url.setQuery(m_strObject.mid(query + 1), QUrl::TolerantMode);

    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setRawHeader("User-Agent", HeaderValue(AgentName));
    request.setRawHeader("Referer", HeaderValue(Referer));

    QNetworkReply* reply = Manager()->get(request);
    m_pReply = reply;
    QObject::connect(reply, &QNetworkReply::metaDataChanged, m_pContext.get(), [this, reply] {
        m_dwStatusCode = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toUInt();
    });
    QObject::connect(reply, &QNetworkReply::readyRead, m_pContext.get(), [this, reply] {
        m_answer += reply->readAll();
        if (m_answer.size() > MaxAnswerBytes)
            Finish(Unreachable);
    });
    QObject::connect(reply, &QNetworkReply::finished, m_pContext.get(), [this] { OnFinished(); });
    QObject::connect(m_pTimer, &QTimer::timeout, m_pContext.get(), [this] { Finish(Unreachable); });
    m_pTimer->start(TimeoutMilliseconds());
}

void CConfiguratorCheck::OnFinished()
{
    m_dwStatusCode = m_pReply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toUInt();
    if (m_dwStatusCode != 200 || m_pReply->error() != QNetworkReply::NoError) {
        Finish(Unreachable);
        return;
    }
    m_answer += m_pReply->readAll();
    if (m_answer.size() > MaxAnswerBytes) {
        Finish(Unreachable);
        return;
    }
    Finish(ScanAnswer(m_answer, m_strMarker1, m_strMarker2));
}

int CConfiguratorCheck::ScanAnswer(const QByteArray& answer, const QString& marker1, const QString& marker2)
{
    const QString text = QString::fromUtf8(answer);
    if (HoldsMarker(text, marker1) || HoldsMarker(text, marker2)) {
        ExtractErrorText(text);
        return Rejected;
    }
    return Accepted;
}

void CConfiguratorCheck::ExtractErrorText(const QString& answer)
{
    CFieldTokenizer tokenizer(answer, QStringLiteral("Errors[1]"));
    QString text;
    if (tokenizer.HasMoreFields())
        text = tokenizer.GetNextField();
    for (int i = 0; i < 2; ++i) {
        if (tokenizer.HasMoreFields())
            text = tokenizer.GetNextField(QStringLiteral("\""));
    }
    // Cut for display, without splitting a character in two.
    if (text.size() > MaxErrorTextLength) {
        qsizetype length = MaxErrorTextLength;
        if (text.at(length - 1).isHighSurrogate())
            --length;
        text.truncate(length);
    }
    m_strErrorText = text;
}

void CConfiguratorCheck::Abort()
{
    Release(false);
}

void CConfiguratorCheck::Finish(int result)
{
    std::function<void(int)> done = std::move(m_done);
    Release(true);
    // done may destroy this object or start it again: nothing is touched after it.
    if (done)
        done(result);
}

void CConfiguratorCheck::Release(bool inHandler)
{
    m_done = nullptr;
    if (m_pReply) {
        QNetworkReply* reply = m_pReply;
        m_pReply = nullptr;
        reply->disconnect(m_pContext.get());
        reply->abort();
        reply->deleteLater();
    }
    if (!m_pContext)
        return;
    m_pTimer->stop();
    m_pTimer = nullptr;
    // An object must not be deleted inside its own signal; stopped and disconnected, it can wait.
    if (inHandler)
        m_pContext.release()->deleteLater();
    else
        m_pContext.reset();
}
