#pragma once

#include "configurator/AnswerHeadCheck.h"
#include "configurator/ConfiguratorRequest.h"
#include "configurator/RequestProxy.h"

#include <QByteArray>
#include <QObject>

#include <curl/curl.h>

// One configurator request as a transfer of CurlMulti: a GET that follows no
// redirection, verifies the peer against the system's certificates
// (SSL_CERT_FILE and SSL_CERT_DIR name others, as for OpenSSL), and takes at
// most maxBodyBytes of answer. A QObject, so that the network module can hand
// it out as the pending request.
class CurlRequest : public QObject {
public:
    // Starts at once; done comes later from the event loop, once. route is
    // never Unusable.
    CurlRequest(const ConfiguratorRequest& request, const RequestProxy& route, ConfiguratorRequest::Done done);
    // Drops the transfer; done is never called afterwards.
    ~CurlRequest() override;
    CurlRequest(const CurlRequest&) = delete;
    CurlRequest& operator=(const CurlRequest&) = delete;

private:
    static size_t OnBody(char* data, size_t size, size_t count, void* self);
    static size_t OnHeader(char* data, size_t size, size_t count, void* self);
    void Finish(CURLcode result);

    CURL* m_easy = nullptr;
    curl_slist* m_headers = nullptr;
    ConfiguratorRequest::Done m_done;
    qsizetype m_maxBodyBytes = 0;
    QByteArray m_body;
    AnswerHeadCheck m_headCheck;
};
