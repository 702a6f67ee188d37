#pragma once

#include <QHash>
#include <QObject>
#include <QTimer>

#include <curl/curl.h>

#include <functional>

class QSocketNotifier;

// The transfers of the configurator requests, all in one multi handle, driven
// by the Qt event loop: curl names the sockets to watch and when to call it
// back, and socket notifiers and a timer do so.
class CurlMulti : public QObject {
public:
    using Finished = std::function<void(CURLcode result)>;

    // The one multi handle of the process, made at the first call; never
    // destroyed, as idle connections and the module stay until the process ends.
    static CurlMulti& Instance();

    // Starts easy; finished comes later from the event loop, once, after
    // easy has left the multi handle.
    void Add(CURL* easy, Finished finished);
    // Takes easy out without a call of its finished.
    void Remove(CURL* easy);

private:
    struct Watch {
        QSocketNotifier* read = nullptr;
        QSocketNotifier* write = nullptr;
    };

    CurlMulti();
    static int OnSocket(CURL* easy, curl_socket_t socket, int what, void* self, void* socketData);
    static int OnTimer(CURLM* multi, long timeoutMs, void* self);
    void WatchSocket(curl_socket_t socket, int what);
    void Act(curl_socket_t socket, int events);
    void ReportFinished();

    CURLM* m_multi = nullptr;
    QTimer m_timer;
    QHash<curl_socket_t, Watch> m_watches;
    QHash<CURL*, Finished> m_finished;
};
