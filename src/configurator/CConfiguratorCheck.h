#pragma once

#include "sizing/CandidateCheck.h"

#include <QByteArray>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class QNetworkReply;
class QObject;
class QTimer;

// Sends one configurator request and judges the answer: Rejected (an error
// marker in the answer), Accepted, Unreachable (no connection, a status
// other than 200, a TLS failure, an answer over 1 MiB, or the time-out).
// URLs that are not http or https count as accepted and send nothing.
class CConfiguratorCheck : public CandidateCheck {
public:
    explicit CConfiguratorCheck(const QString& url);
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
    static constexpr int DefaultTimeoutSeconds = 30;

    QString m_strService;
    QString m_strServer;
    quint16 m_nPort = 0;
    QString m_strObject;
    quint32 m_dwStatusCode = 0;
    QString m_strErrorText;

private:
    void OnFinished();
    void Finish(int result);
    // Drops the pending request; inHandler when called from one of its own signals.
    void Release(bool inHandler);

    std::unique_ptr<QObject> m_pContext; // receiver of the pending request's signals
    QTimer* m_pTimer = nullptr;          // the time-out, or the queued answer for other URLs
    QPointer<QNetworkReply> m_pReply;
    QByteArray m_answer;
    QString m_strMarker1;
    QString m_strMarker2;
    std::function<void(int)> m_done;
};
