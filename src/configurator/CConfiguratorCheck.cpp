#include "configurator/CConfiguratorCheck.h"

#include "configurator/ConfiguratorRun.h"
#include "configurator/NetworkModule.h"
#include "platform/CFieldTokenizer.h"

#include <QEventLoop>
#include <QTimer>
#include <QUrl>

namespace {

// This and the next constant end in a line feed, which HeaderValue takes out before they become
// headers.
const QString AgentName = QStringLiteral("Tessaline Migration Sizer for cc:Mail to GroupWise \n");
const QString Referer = QStringLiteral("/lobby/groupwise \n");

// A line feed inside a header value would end the header early.
QByteArray HeaderValue(const QString& text)
{
    QByteArray value = text.toUtf8();
    value.replace('\r', "").replace('\n', "");
    return value;
}

// An empty marker is contained in every text, so without the first test it would reject every
// answer.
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
    // Leaves m_strService empty, which Start takes as the sign of an unusable address.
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
    // Stays the result if the loop is ended from outside before an answer comes.
    int result = Unreachable;
    QEventLoop loop;
    // This relies on Start never calling back directly: a quit before exec would be lost and the
    // loop would go on waiting.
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
    // Without the network module no configurator can be reached.
    const ConfiguratorRequest::Start startRequest = NetworkModule::Entry();
    if (remaining <= 0 || !startRequest) {
        FinishSoon(Unreachable);
        return;
    }

    ConfiguratorRequest request;
    request.url = url;
    request.proxySettings = m_pRun->ProxySettings();
    request.headers = {{"User-Agent", HeaderValue(AgentName)}, {"Referer", HeaderValue(Referer)}};
    request.maxBodyBytes = MaxAnswerBytes;
    m_pGet.reset(startRequest(request, [this](bool whole, quint32 status, const QByteArray& body) {
        m_dwStatusCode = status;
        if (!whole || status != 200) {
            Finish(Unreachable);
            return;
        }
        m_answer = body;
        Finish(ScanAnswer(m_answer, m_strMarker1, m_strMarker2));
    }));
    // Proxy settings that cannot be used for this address.
    if (!m_pGet) {
        FinishSoon(Unreachable);
        return;
    }
    QObject::connect(m_pTimer, &QTimer::timeout, m_pContext.get(), [this] { Finish(Unreachable); });
    m_pTimer->start(int(remaining));
}

// A timer of 0 ms fires from the event loop, after Start has returned to its caller.
void CConfiguratorCheck::FinishSoon(int result)
{
    QObject::connect(m_pTimer, &QTimer::timeout, m_pContext.get(), [this, result] { Finish(result); });
    m_pTimer->start(0);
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

// Each field read replaces the one before, so the last one found is kept. The two reads up to a
// quotation mark are meant for text such as Errors[1] = "No disk", where the wanted part stands
// between the quotes.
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
        // If the character at index 511 is the first half of a surrogate pair, the text is cut to
        // 511 instead of 512.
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
    // Taken out first, because Release clears m_done.
    std::function<void(int)> done = std::move(m_done);
    Release(true);
    // done may destroy this object or start it again: nothing is touched after it.
    if (done)
        done(result);
}

void CConfiguratorCheck::Release(bool inHandler)
{
    // Cleared before the request is deleted, so nothing that happens during the clean-up can reach
    // the caller.
    m_done = nullptr;
    m_pGet.reset();
    m_pRun.reset();
    // No context means no Start since the last release, and then m_pTimer is null too.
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
