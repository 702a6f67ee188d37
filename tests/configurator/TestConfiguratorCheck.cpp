#include "LoopbackHttpServer.h"
#include "TestHome.h"
#include "TestClassRegistry.h"

#include "session/CSizerApp.h"
#include "configurator/CConfiguratorCheck.h"
#include "settings/SizerProfile.h"

#include <QTcpServer>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <memory>

// Qt Test keeps column values as QVariant, so Answer must be a known metatype before addColumn and
// QFETCH use it. The macro specialises a Qt template and therefore has to stand outside the
// unnamed namespace.
Q_DECLARE_METATYPE(LoopbackHttpServer::Answer)

namespace {

// Counts the paint events that reach it, so a test can tell whether the event loop still served
// windows during a wait.
class PaintCounter : public QWidget {
public:
    int m_paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++m_paints; }
};

// The two markers are matched with regard to case. "Errors: none found" holds neither of them and
// is accepted, while a lower-case "errors" is enough for a refusal.
const QString Marker1 = QStringLiteral("AnyErrors = true");
const QString Marker2 = QStringLiteral("errors");
// Starts with the path, so it can be appended straight to a scheme and host or to the server's
// BaseUrl.
const QString Query = QStringLiteral("/cgi-bin/configure?u=1&SystemURL=&System=SYS1&RaidLevel=RAID+5&submit=Configure");

using Answer = LoopbackHttpServer::Answer;

// Sets only the status and the body; the kind, the delay and the headers keep the defaults of
// Answer unless the caller changes them.
Answer Respond(int status, const QByteArray& body)
{
    Answer answer;
    answer.status = status;
    answer.body = body;
    return answer;
}

}

class TestConfiguratorCheck : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        m_home = std::make_unique<TestHome>();
        // A short time-out keeps the silent-server case quick; the others answer at once.
        theApp.WriteProfileString(SizerProfile::ConfiguratorSection, SizerProfile::TimeoutKey, QStringLiteral("1"));
        // An http_proxy variable from the shell that runs the tests could otherwise draw the
        // requests away from the loopback server.
        m_home->ClearProxyVariables();
    }
    void cleanup()
    {
        m_home.reset();
    }

    void parsesTheUrl_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("service");
        QTest::addColumn<QString>("server");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("object");
        QTest::newRow("http") << "http://configurator.orvane.example" + Query << "HTTP"
                              << "configurator.orvane.example" << 80 << Query;
        // The host comes out in lower case, and the port in the URL takes the place of the
        // scheme's default.
        QTest::newRow("https with port") << "https://Secure.Example:8443/x?a=b" << "HTTPS"
                                         << "secure.example" << 8443 << "/x?a=b";
        QTest::newRow("http with port") << "http://h.example:8080/" << "HTTP" << "h.example" << 8080 << "/";
        // A URL that ends after the host still needs something to request, so the object becomes a
        // single slash.
        QTest::newRow("no path") << "http://h.example" << "HTTP" << "h.example" << 80 << "/";
        QTest::newRow("fragment is not sent") << "http://h.example/p?q=1#top" << "HTTP" << "h.example" << 80
                                              << "/p?q=1";
        QTest::newRow("ftp") << "ftp://files.example/pub" << "FTP" << "files.example" << 21 << "/pub";
        QTest::newRow("gopher") << "gopher://g.example/1" << "GOPHER" << "g.example" << 70 << "/1";
        // A scheme outside the known ones is reported as OTHERS with port 0, but its host and path
        // are still split off.
        QTest::newRow("other scheme") << "news://news.example/group" << "OTHERS" << "news.example" << 0
                                      << "/group";
        // A bare query without scheme and host leaves all four parts empty or zero, and so does a
        // URL whose host is empty. Run reports 2 for such a URL.
        QTest::newRow("no base URL") << "u=1&SystemURL=&System=SYS1" << "" << "" << 0 << "";
        QTest::newRow("no host") << "http:///path" << "" << "" << 0 << "";
    }
    void parsesTheUrl()
    {
        QFETCH(QString, url);
        QFETCH(QString, service);
        QFETCH(QString, server);
        QFETCH(int, port);
        QFETCH(QString, object);
        const CConfiguratorCheck check(url);
        QCOMPARE(check.m_strService, service);
        QCOMPARE(check.m_strServer, server);
        // QCOMPARE needs the same type on both sides, hence the cast to the int of the column.
        QCOMPARE(int(check.m_nPort), port);
        QCOMPARE(check.m_strObject, object);
        // Construction only parses, so there is no status and no error text before a check has
        // run.
        QCOMPARE(check.m_dwStatusCode, 0u);
        QVERIFY(check.m_strErrorText.isEmpty());
    }

    void judgesTheAnswer_data()
    {
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("errorText");
        QTest::addColumn<quint32>("status");
        QTest::addColumn<int>("requests");

        QTest::newRow("accepted") << Respond(200, "<html><body>Configuration priced.</body></html>") << 1 << ""
                                  << 200u << 1;
        QTest::newRow("AnyErrors with a message")
            << Respond(200, "<html>AnyErrors = true\nErrors[1] = \"Memory exceeds what the model takes.\"\n"
                            "Errors[2] = \"Second\"</html>")
            << 0 << "Memory exceeds what the model takes." << 200u << 1;
        QTest::newRow("message without closing quote")
            << Respond(200, "AnyErrors = true Errors[1]=  \"  Too many drives") << 0 << "Too many drives" << 200u << 1;
        QTest::newRow("marker without message")
            << Respond(200, "AnyErrors = true Errors[1]   no quotes here") << 0 << "no quotes here" << 200u << 1;
        QTest::newRow("lower-case errors alone") << Respond(200, "there were errors in the request") << 0
                                                 << "there were errors in the request" << 200u << 1;
        QTest::newRow("capitalised Errors alone") << Respond(200, "Errors: none found") << 1 << "" << 200u << 1;
        QTest::newRow("404 with errors in the body") << Respond(404, "errors: page not found") << 2 << "" << 404u << 1;
        QTest::newRow("500") << Respond(500, "AnyErrors = true") << 2 << "" << 500u << 1;
        QTest::newRow("empty answer") << Respond(200, "") << 1 << "" << 200u << 1;
        QTest::newRow("exactly 10,240 bytes without markers") << Respond(200, QByteArray(10240, 'x')) << 1 << ""
                                                              << 200u << 1;
        QTest::newRow("marker across the 10,240-byte boundary")
            << Respond(200, QByteArray(10237, 'x') + "errors" + QByteArray(100, 'y')) << 0
            << QString(QByteArray(10237, 'x') + "errors" + QByteArray(100, 'y')).left(512) << 200u << 1;
        QTest::newRow("marker at the end of 1 MiB")
            << Respond(200, QByteArray(1024 * 1024 - 6, ' ') + "errors") << 0 << QString(512, ' ') << 200u << 1;
        QTest::newRow("2 MiB") << Respond(200, QByteArray(2 * 1024 * 1024, 'x')) << 2 << "" << 200u << 1;
        QTest::newRow("long message cut for display")
            << Respond(200, "AnyErrors = true Errors[1] = \"" + QByteArray(2000, 'm') + "\"") << 0 << QString(512, 'm')
            << 200u << 1;
        Answer redirect = Respond(302, "");
        redirect.headers.append(qMakePair(QByteArray("Location"), QByteArray("/elsewhere")));
        QTest::newRow("redirect not followed") << redirect << 2 << "" << 302u << 1;
        Answer silent;
        silent.kind = Answer::Kind::NeverAnswer;
        QTest::newRow("accepts and never answers") << silent << 2 << "" << 0u << 1;
        Answer hangUp;
        hangUp.kind = Answer::Kind::Close;
        QTest::newRow("closes without answering") << hangUp << 2 << "" << 0u << 1;

        // Transfers that end early or break their encoding are no whole answer, whatever came before.
        const auto raw = [](const QByteArray& text) {
            Answer answer;
            answer.kind = Answer::Kind::Raw;
            answer.body = text;
            return answer;
        };
        const QByteArray chunked = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
        QTest::newRow("chunk size not a number, marker after it")
            << raw(chunked + "5\r\nfine.\r\nzz\r\nAnyErrors = true\r\n0\r\n\r\n") << 2 << "" << 200u << 1;
        QTest::newRow("chunk size with a sign") << raw(chunked + "+5\r\nfine.\r\n0\r\n\r\n") << 2 << "" << 200u << 1;
        QTest::newRow("chunk longer than sent") << raw(chunked + "400\r\nfine.") << 2 << "" << 200u << 1;
        QTest::newRow("chunk without its line end") << raw(chunked + "5\r\nfine.XX0\r\n\r\n") << 2 << "" << 200u << 1;
        QTest::newRow("chunked without its last chunk") << raw(chunked + "5\r\nfine.\r\n") << 2 << "" << 200u << 1;
        QTest::newRow("marker smuggled as a trailer")
            << raw(chunked + "5\r\nfine.\r\n0\r\nAnyErrors = true\r\n\r\n") << 2 << "" << 200u << 1;
        QTest::newRow("chunks over 1 MiB") << raw(chunked + "100001\r\n" + QByteArray(0x100001, 'x')) << 2 << "" << 200u << 1;
        QTest::newRow("length and chunked both")
            << raw("HTTP/1.1 200 OK\r\nContent-Length: 5\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nfine.\r\n0\r\n\r\n")
            << 2 << "" << 200u << 1;
        QTest::newRow("compressed though not asked for")
            << raw("HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nContent-Length: 5\r\n\r\nfine.") << 2 << "" << 200u << 1;
        QTest::newRow("no status line") << raw("<html>fine.</html>") << 2 << "" << 0u << 1;
        QTest::newRow("garbage") << raw(QByteArray("\x16\x03\x01\x00\xff garbage\r\n\r\n", 17)) << 2 << "" << 0u << 1;
        QTest::newRow("chunk extension and trailer")
            << raw(chunked + "5;name=value\r\nfine.\r\n0\r\nExpires: never\r\n\r\n") << 1 << "" << 200u << 1;
        QTest::newRow("shorter than its length")
            << raw("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nfine.") << 2 << "" << 200u << 1;
        QTest::newRow("length not a number")
            << raw("HTTP/1.1 200 OK\r\nContent-Length: 1x\r\n\r\nfine.") << 2 << "" << 200u << 1;
        QTest::newRow("whole answer up to the close")
            << raw("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\nfine.") << 1 << "" << 200u << 1;
        QTest::newRow("whole chunked answer")
            << raw("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nfine.\r\n0\r\n\r\n") << 1 << ""
            << 200u << 1;

        // Interim answers come before the final one and are read past.
        QTest::newRow("100 before the answer")
            << raw("HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nfine.") << 1 << ""
            << 200u << 1;
        const QByteArray rejecting = "AnyErrors = true Errors[1] = \"Late\"";
        QTest::newRow("103 before a rejecting answer")
            << raw("HTTP/1.1 103 Early Hints\r\nLink: </style.css>; rel=preload\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: "
                   + QByteArray::number(rejecting.size()) + "\r\n\r\n" + rejecting)
            << 0 << "Late" << 200u << 1;
        QTest::newRow("NUL byte in a header")
            << raw(QByteArray("HTTP/1.1 200 OK\r\nX-Note: a\0b\r\nContent-Length: 5\r\n\r\nfine.", 53)) << 2 << ""
            << 200u << 1;

        // The head may take 64 KiB in all, however the bytes arrive.
        const auto fields = [](qsizetype bytes) {
            QByteArray lines;
            for (int i = 0; lines.size() < bytes; ++i)
                lines += "X-Filler-" + QByteArray::number(i) + ": " + QByteArray(60, 'f') + "\r\n";
            return lines;
        };
        const auto inPieces = [](Answer answer, int pieceBytes) {
            answer.pieceBytes = pieceBytes;
            return answer;
        };
        const QByteArray fine = "Content-Length: 5\r\n\r\nfine.";
        const Answer nearLimit = raw("HTTP/1.1 200 OK\r\n" + fields(63 * 1024) + fine);
        const Answer overLimit = raw("HTTP/1.1 200 OK\r\n" + fields(65 * 1024) + fine);
        const Answer longLine = raw("HTTP/1.1 200 OK\r\nX-Long: " + QByteArray(65 * 1024, 'l') + "\r\n" + fine);
        const QByteArray interim = "HTTP/1.1 100 Continue\r\n" + fields(40 * 1024) + "\r\n";
        QTest::newRow("head under 64 KiB") << nearLimit << 1 << "" << 200u << 1;
        QTest::newRow("head under 64 KiB, in pieces") << inPieces(nearLimit, 1000) << 1 << "" << 200u << 1;
        QTest::newRow("head over 64 KiB") << overLimit << 2 << "" << 200u << 1;
        QTest::newRow("head over 64 KiB, in pieces") << inPieces(overLimit, 1000) << 2 << "" << 200u << 1;
        QTest::newRow("header line over 64 KiB") << longLine << 2 << "" << 200u << 1;
        QTest::newRow("header line over 64 KiB, in pieces") << inPieces(longLine, 1000) << 2 << "" << 200u << 1;
        QTest::newRow("interim heads over 64 KiB together")
            << raw(interim + interim + "HTTP/1.1 200 OK\r\n" + fine) << 2 << "" << 100u << 1;
    }
    void judgesTheAnswer()
    {
        QFETCH(Answer, answer);
        QFETCH(int, result);
        QFETCH(QString, errorText);
        QFETCH(quint32, status);
        QFETCH(int, requests);
        LoopbackHttpServer server;
        server.SetAnswer(answer);
        CConfiguratorCheck check(server.BaseUrl() + Query);
        QCOMPARE(check.Run(Marker1, Marker2), result);
        QCOMPARE(check.m_strErrorText, errorText);
        QCOMPARE(check.m_dwStatusCode, status);
        QCOMPARE(server.Requests().size(), requests);
    }

    void sendsTheRequestWithItsHeaders()
    {
        LoopbackHttpServer server;
        CConfiguratorCheck check(server.BaseUrl() + Query);
        QCOMPARE(check.Run(Marker1, Marker2), 1);
        QCOMPARE(server.Requests().size(), 1);
        const LoopbackHttpServer::Request request = server.Requests().first();
        QCOMPARE(request.method, QByteArray("GET"));
        // The target must be the path and query exactly as given, with the plus in RAID+5 neither
        // decoded nor escaped.
        QCOMPARE(request.target, Query.toUtf8());
        QVERIFY(!request.proxyForm);
        QCOMPARE(request.version, QByteArray("HTTP/1.1"));
        QCOMPARE(request.Header("User-Agent"), QByteArray("Tessaline Migration Sizer for cc:Mail to GroupWise"));
        QCOMPARE(request.Header("Referer"), QByteArray("/lobby/groupwise"));
        // The port belongs in the Host header because it is not the default one of http.
        QCOMPARE(request.Header("Host"), QStringLiteral("127.0.0.1:%1").arg(server.Port()).toUtf8());
        // The line feeds of the header texts are not sent, so no header line is empty or nameless.
        for (const auto& header : request.headers)
            QVERIFY2(!header.first.isEmpty() && !header.first.contains(' '), header.first.constData());
    }

    void usesThePortOfTheUrl()
    {
        LoopbackHttpServer server;
        // On port 80 a check that ignored the port of the URL would pass unnoticed.
        QVERIFY(server.Port() != 80);
        CConfiguratorCheck check(QStringLiteral("http://127.0.0.1:%1/x").arg(server.Port()));
        QCOMPARE(check.Run(Marker1, Marker2), 1);
        QCOMPARE(int(check.m_nPort), int(server.Port()));
        QCOMPARE(server.Requests().size(), 1);
    }

    void refusedConnectionIsUnreachable()
    {
        // Listening on port 0 makes the system choose a free port. Once the socket is closed
        // nobody listens there, so the connection is refused at once and the test does not have to
        // wait for the time-out.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
        const quint16 port = closed.serverPort();
        closed.close();
        CConfiguratorCheck check(QStringLiteral("http://127.0.0.1:%1/x").arg(port));
        QCOMPARE(check.Run(Marker1, Marker2), 2);
        QCOMPARE(check.m_dwStatusCode, 0u);
    }

    void otherSchemesAreAcceptedWithoutTraffic_data()
    {
        QTest::addColumn<QString>("scheme");
        QTest::newRow("ftp") << "ftp";
        QTest::newRow("gopher") << "gopher";
        QTest::newRow("other") << "telnet";
    }
    void otherSchemesAreAcceptedWithoutTraffic()
    {
        QFETCH(QString, scheme);
        LoopbackHttpServer server;
        // The URL points at a live server on purpose: if the check opened a connection for such a
        // scheme, the server would count it.
        CConfiguratorCheck check(QStringLiteral("%1://127.0.0.1:%2/x").arg(scheme).arg(server.Port()));
        int result = -1;
        check.Start(Marker1, Marker2, [&](int r) { result = r; });
        QCOMPARE(result, -1); // never from inside Start
        QTRY_COMPARE(result, 1);
        QCOMPARE(check.Run(Marker1, Marker2), 1);
        // Gives a connection that was started late the time to arrive before the count is taken.
        QTest::qWait(50);
        QCOMPARE(server.ConnectionCount(), 0);
    }

    void unparsedUrlIsUnreachableWithoutTraffic()
    {
        // What a missing "Configurator URL" gives: no configurator can have judged it.
        CConfiguratorCheck check(QStringLiteral("u=1&SystemURL=&System=SYS1"));
        QCOMPARE(check.Run(Marker1, Marker2), 2);
        QVERIFY(check.m_strErrorText.isEmpty());
    }

    void startOverlapsChecks()
    {
        LoopbackHttpServer server;
        // The rule picks the answer by the request target, so results can be matched to checks
        // whatever order the requests come in.
        server.SetRule([](const LoopbackHttpServer::Request& request) {
            Answer answer = Respond(200, request.target.contains("bad") ? "AnyErrors = true" : "fine");
            answer.delayMs = 100;
            return answer;
        });
        std::vector<std::unique_ptr<CConfiguratorCheck>> checks;
        // -1 is none of the results a check gives, so it marks a callback that has not run yet.
        QList<int> results(4, -1);
        for (int i = 0; i < 4; ++i) {
            // Odd numbers ask for /bad and even ones for /good, which gives 1, 0, 1, 0. The checks
            // are held by pointer, so they keep their addresses while the vector grows.
            checks.push_back(std::make_unique<CConfiguratorCheck>(
                server.BaseUrl() + (i % 2 ? QStringLiteral("/bad?n=%1") : QStringLiteral("/good?n=%1")).arg(i)));
            // The index is captured by value because the loop variable changes and ends before the
            // callbacks run.
            checks.back()->Start(Marker1, Marker2, [&results, i](int r) { results[i] = r; });
        }
        QCOMPARE(results, QList<int>(4, -1));
        QVERIFY(server.WaitForRequests(4));
        QTRY_COMPARE(results, QList<int>({1, 0, 1, 0}));
        // The checks overlapped: all four requests were in before the first answer went out.
        QCOMPARE(server.ConnectionCount(), 4);
    }

    void abortedCheckNeverCallsDone()
    {
        LoopbackHttpServer server;
        Answer slow = Respond(200, "fine");
        slow.delayMs = 100;
        server.SetAnswer(slow);
        int calls = 0;
        CConfiguratorCheck check(server.BaseUrl() + Query);
        check.Start(Marker1, Marker2, [&](int) { ++calls; });
        // The abort must hit a check whose request is already out and whose answer is still held
        // back for 100 ms.
        QVERIFY(server.WaitForRequests(1));
        check.Abort();
        auto destroyed = std::make_unique<CConfiguratorCheck>(server.BaseUrl() + Query);
        destroyed->Start(Marker1, Marker2, [&](int) { ++calls; });
        // The server counts on from the first check, so the second request brings the total to 2.
        QVERIFY(server.WaitForRequests(2));
        destroyed.reset();
        // This scheme causes no traffic, but its result is still delivered after Start has
        // returned. Abort has to cancel that pending delivery as well.
        CConfiguratorCheck ftp(QStringLiteral("ftp://files.example/"));
        ftp.Start(Marker1, Marker2, [&](int) { ++calls; });
        ftp.Abort();
        // Three times the delay of the answers, long enough for an unwanted callback to show.
        QTest::qWait(300);
        QCOMPARE(calls, 0);

        // The same object checks again after an abort.
        QCOMPARE(check.Run(Marker1, Marker2), 1);
    }

    void doneMayDestroyTheCheck()
    {
        LoopbackHttpServer server;
        server.SetAnswer(Respond(200, "AnyErrors = true Errors[1]=\"No\""));
        auto* check = new CConfiguratorCheck(server.BaseUrl() + Query);
        int result = -1;
        QString text;
        // The error text is copied out before the delete. The delete stands last because the check
        // may own this lambda, whose captures must not be read afterwards; the check in turn may
        // not touch its members once the callback returns.
        check->Start(Marker1, Marker2, [&, check](int r) {
            result = r;
            text = check->m_strErrorText;
            delete check;
        });
        QTRY_COMPARE(result, 0);
        QCOMPARE(text, QStringLiteral("No"));
    }

    void windowsStayPaintedWhileRunWaits()
    {
        PaintCounter window;
        window.show();
        // A window that is not exposed gets no paint events, so the count would prove nothing.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        LoopbackHttpServer server;
        Answer slow = Respond(200, "fine");
        slow.delayMs = 300;
        server.SetAnswer(slow);
        int paintsDuringRun = -1;
        // The times must keep their order: repaint asked for at 50 ms, count read at 250 ms,
        // answer sent after 300 ms. All of this falls inside Run, and update only paints if Run
        // lets events through.
        QTimer::singleShot(50, &window, [&] { window.update(); });
        QTimer::singleShot(250, &window, [&] { paintsDuringRun = window.m_paints; });
        // The timers are set already but cannot fire before events are processed again, so this
        // count is the one from before the wait. If the second timer did not fire, the -1 would
        // fail the comparison.
        const int paintsBefore = window.m_paints;
        CConfiguratorCheck check(server.BaseUrl() + Query);
        QCOMPARE(check.Run(Marker1, Marker2), 1);
        QVERIFY(paintsDuringRun > paintsBefore);
    }

    void timeoutComesFromTheProfile()
    {
        LoopbackHttpServer server;
        Answer late = Respond(200, "fine");
        late.delayMs = 1500;
        server.SetAnswer(late);
        theApp.WriteProfileString(SizerProfile::ConfiguratorSection, SizerProfile::TimeoutKey, QStringLiteral("3"));
        CConfiguratorCheck check(server.BaseUrl() + Query);
        QCOMPARE(check.Run(Marker1, Marker2), 1);
        // The answer takes 1,500 ms, which fits into a time-out of 3 but not into 1, so the value
        // counts seconds. The same object must see the new value, so it is read for each run and
        // not kept from construction.
        theApp.WriteProfileString(SizerProfile::ConfiguratorSection, SizerProfile::TimeoutKey, QStringLiteral("1"));
        QCOMPARE(check.Run(Marker1, Marker2), 2);
    }

private:
    std::unique_ptr<TestHome> m_home;
};

SIZER_TEST_CLASS(TestConfiguratorCheck)
#include "TestConfiguratorCheck.moc"
