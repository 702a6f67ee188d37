#pragma once

#include "sizing/CandidateCheck.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>

#include <functional>
#include <memory>

class ConfiguratorRun;
class QObject;
class QTimer;

// Sends one configurator request and judges the answer: Rejected (an error
// marker in the answer), Accepted, Unreachable (no connection, a status
// other than 200, a TLS failure, a transfer cut short or wrongly encoded, an
// answer over 1 MiB, proxy settings that cannot be used, an address that
// cannot be parsed, or the time-out). URLs of other schemes count as accepted
// and send nothing. The time-out bounds the whole check, settings included.
class CConfiguratorCheck : public CandidateCheck {
public:
    // A check of its own: every Start reads the time-out and the proxy settings afresh.
    explicit CConfiguratorCheck(const QString& url);
    // One of the checks of run, whose time-out counts from started.
    CConfiguratorCheck(const QString& url, std::shared_ptr<ConfiguratorRun> run, QElapsedTimer started);
    ~CConfiguratorCheck() override;
    CConfiguratorCheck(const CConfiguratorCheck&) = delete;
    CConfiguratorCheck& operator=(const CConfiguratorCheck&) = delete;

    // Waits in a local event loop, bounded by the time-out, so windows stay painted.
    int Run(const QString& marker1, const QString& marker2);
    // Sends the request and returns at once; done(result) comes later from the
    // event loop, never from inside Start. After Abort, done is never called.
    void Start(const QString& marker1, const QString& marker2, std::function<void(int)> done);
    void Abort();
    QString ErrorText() const override { return m_strErrorText; }

    // 0 and the error text when the answer holds a marker, else 1.
    int ScanAnswer(const QByteArray& answer, const QString& marker1, const QString& marker2);
    void ExtractErrorText(const QString& answer);

    static constexpr qsizetype MaxAnswerBytes = 1024 * 1024;
    static constexpr qsizetype MaxErrorTextLength = 512;

    QString m_strService;
    QString m_strServer;
    quint16 m_nPort = 0;
    QString m_strObject;
    quint32 m_dwStatusCode = 0;
    QString m_strErrorText;

private:
    // Ends the check with result from the event loop, sending nothing.
    void FinishSoon(int result);
    void Finish(int result);
    // Drops the pending request; inHandler when called from one of its own signals.
    void Release(bool inHandler);

    std::shared_ptr<ConfiguratorRun> m_pSharedRun; // the computation's, or none for a check of its own
    QElapsedTimer m_started;                       // when the time-out began, if before Start
    std::shared_ptr<ConfiguratorRun> m_pRun;       // of the pending request
    std::unique_ptr<QObject> m_pContext;           // receiver of the pending request's signals
    QTimer* m_pTimer = nullptr;                    // the time-out, or the queued answer for other URLs
    std::unique_ptr<QObject> m_pGet;               // the pending request, from the network module
    QByteArray m_answer;
    QString m_strMarker1;
    QString m_strMarker2;
    std::function<void(int)> m_done;
};
