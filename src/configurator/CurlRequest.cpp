/*
 * Sets up a curl easy handle for one GET, hands it to the shared multi handle and reports the
 * outcome once. During the transfer curl passes header lines to the head check and body bytes to a
 * buffer with a limit, and either callback can end it. Finish then gives the caller the status and
 * the body.
 */
#include "configurator/CurlRequest.h"

#include "configurator/CurlMulti.h"

#include <utility>

CurlRequest::CurlRequest(const ConfiguratorRequest& request, const RequestProxy& route, ConfiguratorRequest::Done done)
    : m_easy(curl_easy_init())
    , m_done(std::move(done))
    , m_maxBodyBytes(request.maxBodyBytes)
{
    for (const auto& header : request.headers)
        m_headers = curl_slist_append(m_headers, (header.first + ": " + header.second).constData());
    curl_easy_setopt(m_easy, CURLOPT_URL, request.url.toEncoded(QUrl::RemoveFragment).constData());
    // curl keeps only the pointer to this list, so the list must outlive the handle; the
    // destructor frees it last.
    curl_easy_setopt(m_easy, CURLOPT_HTTPHEADER, m_headers);
    curl_easy_setopt(m_easy, CURLOPT_NOSIGNAL, 1L);
    // Taking the request down does not wait for a name look-up still running.
    curl_easy_setopt(m_easy, CURLOPT_QUICK_EXIT, 1L);
    curl_easy_setopt(m_easy, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(m_maxBodyBytes));
    curl_easy_setopt(m_easy, CURLOPT_WRITEFUNCTION, &CurlRequest::OnBody);
    curl_easy_setopt(m_easy, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(m_easy, CURLOPT_HEADERFUNCTION, &CurlRequest::OnHeader);
    curl_easy_setopt(m_easy, CURLOPT_HEADERDATA, this);
    // The proxy's answer to a tunnel is no part of the configurator's answer.
    curl_easy_setopt(m_easy, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    // Route::System sets neither option, which leaves curl to its proxy environment variables; an
    // empty proxy string switches even those off.
    if (route.route == RequestProxy::Route::Direct) {
        curl_easy_setopt(m_easy, CURLOPT_PROXY, "");
    } else if (route.route == RequestProxy::Route::Proxy) {
        curl_easy_setopt(m_easy, CURLOPT_PROXY, route.address.constData());
        curl_easy_setopt(m_easy, CURLOPT_NOPROXY, ""); // the user's bypass list has been applied
    }
    const QByteArray caFile = qgetenv("SSL_CERT_FILE");
    if (!caFile.isEmpty())
        curl_easy_setopt(m_easy, CURLOPT_CAINFO, caFile.constData());
    const QByteArray caDirectory = qgetenv("SSL_CERT_DIR");
    if (!caDirectory.isEmpty())
        curl_easy_setopt(m_easy, CURLOPT_CAPATH, caDirectory.constData());
    CurlMulti::Instance().Add(m_easy, [this](CURLcode result) { Finish(result); });
}

CurlRequest::~CurlRequest()
{
    // The multi handle must let go first: its stored callback captures this object, and an added
    // handle may not be cleaned up.
    CurlMulti::Instance().Remove(m_easy);
    curl_easy_cleanup(m_easy);
    curl_slist_free_all(m_headers);
}

// With a limit of 100 and 90 bytes held, 10 more are taken, while 11 are refused whole.
size_t CurlRequest::OnBody(char* data, size_t size, size_t count, void* self)
{
    auto* request = static_cast<CurlRequest*>(self);
    const size_t bytes = size * count;
    // Taking less than given ends the transfer with an error.
    if (qsizetype(bytes) > request->m_maxBodyBytes - request->m_body.size())
        return 0;
    request->m_body.append(data, qsizetype(bytes));
    return bytes;
}

size_t CurlRequest::OnHeader(char* data, size_t size, size_t count, void* self)
{
    auto* request = static_cast<CurlRequest*>(self);
    const size_t bytes = size * count;
    return request->m_headCheck.Feed(QByteArray(data, qsizetype(bytes))) ? bytes : 0;
}

void CurlRequest::Finish(CURLcode result)
{
    // Stays 0 when no answer came. A status such as 404 still arrives with CURLE_OK, since
    // CURLOPT_FAILONERROR is not set.
    long status = 0;
    curl_easy_getinfo(m_easy, CURLINFO_RESPONSE_CODE, &status);
    // Moved to locals, as destroying this object inside done would otherwise destroy the running
    // function and the body it reads.
    ConfiguratorRequest::Done done = std::move(m_done);
    m_done = nullptr;
    const QByteArray body = std::move(m_body);
    // done may destroy this object: nothing of it is touched after it.
    if (done)
        done(result == CURLE_OK, quint32(status), body);
}
