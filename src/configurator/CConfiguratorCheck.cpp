#include "configurator/CConfiguratorCheck.h"

#include "configurator/ConfiguratorRun.h"
#include "configurator/UserProxyFactory.h"
#include "platform/CFieldTokenizer.h"

#include <QEventLoop>
#include <QHostInfo>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <optional>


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

// Whether the answer is as long as it said it would be. The client library takes a length it
// cannot read for none, and the decoded length of a compressed answer differs from the sent one.
bool IsWhole(const QNetworkReply& reply, const QByteArray& answer)
{
    if (!reply.hasRawHeader("Content-Length"))
        return true;
    const QByteArray declared = reply.rawHeader("Content-Length").trimmed();
    if (declared.isEmpty() || !std::all_of(declared.begin(), declared.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    const QByteArray encoding = reply.rawHeader("Content-Encoding").trimmed();
    return (!encoding.isEmpty() && encoding.compare("identity", Qt::CaseInsensitive) != 0)
        || declared == QByteArray::number(answer.size());
}

bool HoldsMarker(const QString& text, const QString& marker)
{
    return !marker.isEmpty() && text.contains(marker);
}

}

CConfiguratorCheck::CConfiguratorCheck(const QString& url, std::shared_ptr<ConfiguratorRun> run, QElapsedTimer started)
    : CConfiguratorCheck(url)
{
    m_pSharedRun = std::move(run);
    m_started = started;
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
    QElapsedTimer clock = m_started;
    m_started.invalidate(); // a later Start of the same object counts from its own call
    if (!clock.isValid())
        clock.start();
    m_dwStatusCode = 0;
    m_strErrorText.clear();
    m_answer.clear();
    m_strMarker1 = marker1;
    m_strMarker2 = marker2;
    m_done = std::move(done);
    m_pContext = std::make_unique<QObject>();
    m_pTimer = new QTimer(m_pContext.get());
    m_pTimer->setSingleShot(true);

    // An address that cannot be used is no configurator answering: never an acceptance.
    if (m_strService.isEmpty()) {
        FinishSoon(Unreachable);
        return;
    }
    if (!m_strService.startsWith(QLatin1String("HTTP"))) {
        FinishSoon(Accepted);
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

    m_pRun = m_pSharedRun ? m_pSharedRun : std::make_shared<ConfiguratorRun>();
    const qint64 remaining = m_pRun->TimeoutMilliseconds() - clock.elapsed();
    const std::optional<QNetworkProxy> proxy = UserProxyFactory::ProxyFor(m_pRun->ProxySettings(), url);
    if (remaining <= 0 || !proxy) {
        FinishSoon(Unreachable);
        return;
    }
    QObject::connect(m_pTimer, &QTimer::timeout, m_pContext.get(), [this] { Finish(Unreachable); });
    m_pTimer->start(int(remaining));

    // The name is looked up here first, where the look-up can be dropped quietly: the client
    // library, whose own look-up then comes from the cache, warns about requests dropped during one.
    QString host = url.host();
    if (m_pRun->ProxySettings().state == UserProxyFactory::Settings::State::Off) {
        const QList<QNetworkProxy> system = QNetworkProxyFactory::systemProxyForQuery(QNetworkProxyQuery(url));
        if (!system.isEmpty() && system.first().type() == QNetworkProxy::HttpProxy)
            host = system.first().hostName();
    } else if (proxy->type() == QNetworkProxy::HttpProxy) {
        host = proxy->hostName();
    }
    m_nLookupId = QHostInfo::lookupHost(host, m_pContext.get(), [this, url](const QHostInfo& info) {
        m_nLookupId = -1;
        if (info.error() != QHostInfo::NoError)
            Finish(Unreachable);
        else
            Send(url);
    });
}

void CConfiguratorCheck::Send(const QUrl& url)
{
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setRawHeader("User-Agent", HeaderValue(AgentName));
    request.setRawHeader("Referer", HeaderValue(Referer));

    QNetworkReply* reply = m_pRun->Manager()->get(request);
    // Without a bound the network layer takes in the whole answer before the cap can stop it.
    reply->setReadBufferSize(ReadBufferBytes);
    m_pReply = reply;
    QObject::connect(reply, &QNetworkReply::metaDataChanged, m_pContext.get(), [this, reply] {
        m_dwStatusCode = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toUInt();
    });
    QObject::connect(reply, &QNetworkReply::readyRead, m_pContext.get(), [this] { OnReadyRead(); });
    QObject::connect(reply, &QNetworkReply::finished, m_pContext.get(), [this] { OnFinished(); });
}

void CConfiguratorCheck::FinishSoon(int result)
{
    QObject::connect(m_pTimer, &QTimer::timeout, m_pContext.get(), [this, result] { Finish(result); });
    m_pTimer->start(0);
}

void CConfiguratorCheck::OnReadyRead()
{
    m_answer += m_pReply->readAll();
    if (m_answer.size() > MaxAnswerBytes)
        Finish(Unreachable);
}

void CConfiguratorCheck::OnFinished()
{
    m_dwStatusCode = m_pReply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toUInt();
    if (m_dwStatusCode != 200 || m_pReply->error() != QNetworkReply::NoError) {
        Finish(Unreachable);
        return;
    }
    m_answer += m_pReply->readAll();
    if (m_answer.size() > MaxAnswerBytes || !IsWhole(*m_pReply, m_answer)) {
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
    if (m_nLookupId >= 0) {
        QHostInfo::abortHostLookup(m_nLookupId);
        m_nLookupId = -1;
    }
    m_pRun.reset();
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
