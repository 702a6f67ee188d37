#include "configurator/CurlMulti.h"

#include <QSocketNotifier>

#include <utility>

namespace {

// Deleted later: the notifier may be the one whose signal is being handled.
void Drop(QSocketNotifier*& notifier)
{
    if (!notifier)
        return;
    notifier->setEnabled(false);
    notifier->deleteLater();
    notifier = nullptr;
}

}

CurlMulti& CurlMulti::Instance()
{
    static CurlMulti* const instance = new CurlMulti;
    return *instance;
}

CurlMulti::CurlMulti()
{
    curl_global_init(CURL_GLOBAL_DEFAULT);
    m_multi = curl_multi_init();
    curl_multi_setopt(m_multi, CURLMOPT_SOCKETFUNCTION, &CurlMulti::OnSocket);
    curl_multi_setopt(m_multi, CURLMOPT_SOCKETDATA, this);
    curl_multi_setopt(m_multi, CURLMOPT_TIMERFUNCTION, &CurlMulti::OnTimer);
    curl_multi_setopt(m_multi, CURLMOPT_TIMERDATA, this);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] { Act(CURL_SOCKET_TIMEOUT, 0); });
}

void CurlMulti::Add(CURL* easy, Finished finished)
{
    m_finished.insert(easy, std::move(finished));
    // Adding sets the timer that starts the transfer from the event loop.
    curl_multi_add_handle(m_multi, easy);
}

void CurlMulti::Remove(CURL* easy)
{
    m_finished.remove(easy);
    curl_multi_remove_handle(m_multi, easy);
}

int CurlMulti::OnSocket(CURL*, curl_socket_t socket, int what, void* self, void*)
{
    static_cast<CurlMulti*>(self)->WatchSocket(socket, what);
    return 0;
}

int CurlMulti::OnTimer(CURLM*, long timeoutMs, void* self)
{
    QTimer& timer = static_cast<CurlMulti*>(self)->m_timer;
    if (timeoutMs < 0)
        timer.stop();
    else
        timer.start(int(timeoutMs));
    return 0;
}

void CurlMulti::WatchSocket(curl_socket_t socket, int what)
{
    Watch& watch = m_watches[socket];
    const bool read = what == CURL_POLL_IN || what == CURL_POLL_INOUT;
    const bool write = what == CURL_POLL_OUT || what == CURL_POLL_INOUT;
    if (!read)
        Drop(watch.read);
    if (!write)
        Drop(watch.write);
    if (read && !watch.read) {
        watch.read = new QSocketNotifier(socket, QSocketNotifier::Read, this);
        connect(watch.read, &QSocketNotifier::activated, this, [this, socket] { Act(socket, CURL_CSELECT_IN); });
    }
    if (write && !watch.write) {
        watch.write = new QSocketNotifier(socket, QSocketNotifier::Write, this);
        connect(watch.write, &QSocketNotifier::activated, this, [this, socket] { Act(socket, CURL_CSELECT_OUT); });
    }
    if (what == CURL_POLL_REMOVE)
        m_watches.remove(socket);
}

void CurlMulti::Act(curl_socket_t socket, int events)
{
    int running = 0;
    curl_multi_socket_action(m_multi, socket, events, &running);
    ReportFinished();
}

void CurlMulti::ReportFinished()
{
    int left = 0;
    while (const CURLMsg* message = curl_multi_info_read(m_multi, &left)) {
        if (message->msg != CURLMSG_DONE)
            continue;
        // The message is gone once its handle leaves: both are copied first.
        CURL* const easy = message->easy_handle;
        const CURLcode result = message->data.result;
        const Finished finished = m_finished.take(easy);
        curl_multi_remove_handle(m_multi, easy);
        // May delete the request or start others.
        if (finished)
            finished(result);
    }
}
