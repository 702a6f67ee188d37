/*
 * Runs configurator checks against a loopback HTTP server to pin down which settings are fixed
 * when a checker or run is made, and what becomes of a check that is late, dropped or given
 * awkward data. A fresh home and a server that answers after 1.5 s are set up before each test; a
 * test that needs its own time-out stores it before making the checker that is to use it. Outcomes
 * are numbers: 1 when the plain answer arrived, 2 when the check got none. A checker reports
 * through a callback, so the event loop has to turn while a test waits.
 */
#include "FileOpenCounter.h"
#include "LoopbackHttpServer.h"
#include "TestHome.h"
#include "TestClassRegistry.h"
#include "settings/SizerProfile.h"

#include "configurator/CConfiguratorCheck.h"
#include "configurator/ConfiguratorChecker.h"
#include "configurator/ConfiguratorRun.h"
#include "session/CSizerApp.h"
#include "sizing/CSolution.h"

#include "settings/RegistryStore.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>
#include <QUrlQuery>

#include <memory>
#include <vector>

namespace {

// In these tests the markers only go to a Run that ends before an answer could arrive, so their
// wording does not affect its result.
const QString Marker1 = QStringLiteral("AnyErrors = true");
const QString Marker2 = QStringLiteral("errors");

void WriteTimeout(const char* seconds)
{
    QVERIFY(theApp.WriteProfileString(SizerProfile::ConfiguratorSection, SizerProfile::TimeoutKey,
                                      QString::fromLatin1(seconds)));
}

// Runs one check of the checker to its end.
int CheckOnce(const CandidateChecker& checker)
{
    // No outcome is negative, so -1 means "not reported yet" here and "never reported" to the
    // caller, where it matches none of the expected results.
    int result = -1;
    CSolution candidate;
    candidate.m_strSystem = QStringLiteral("SYS1");
    // The check is declared after result and is therefore destroyed first, so its callback cannot
    // write to a variable that is gone. It must also be held until the wait is over, because
    // destroying it drops the check.
    const std::unique_ptr<CandidateCheck> check = checker(candidate, [&](int r) { result = r; });
    if (!QTest::qWaitFor([&] { return result >= 0; }, 10000))
        return -1;
    return result;
}

}

// The settings that the checks of one computation share, and the time-out that bounds each check.
class TestConfiguratorRun : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        m_home = std::make_unique<TestHome>();
        // A proxy variable inherited from the machine could lead the checks away from the loopback
        // server.
        for (const char* name : {"http_proxy", "https_proxy", "no_proxy", "HTTP_PROXY", "HTTPS_PROXY", "NO_PROXY"})
            qunsetenv(name);
        m_server = std::make_unique<LoopbackHttpServer>();
        LoopbackHttpServer::Answer late;
        late.body = "fine";
        // Lies between the time-outs used below: a check with 1 s gives up before the answer, one
        // with 3 s or more gets it.
        late.delayMs = 1500;
        m_server->SetAnswer(late);
        QVERIFY(theApp.WriteProfileString(SizerProfile::ConfiguratorSection, SizerProfile::ConfiguratorURLKey,
                                          m_server->BaseUrl() + QStringLiteral("/configure?")));
    }
    void cleanup()
    {
        m_server.reset();
        m_home.reset();
    }

    // The answer takes 1.5 s, so the result tells which time-out was in force: 2 for 1 s, 1 for 3
    // s. The old checker has to stay at 2 after the store says 3, and a new one has to give 1.
    void timeoutIsReadOncePerComputation()
    {
        WriteTimeout("1");
        const CandidateChecker first = ConfiguratorChecker();
        QCOMPARE(CheckOnce(first), 2);
        // Changed while the computation runs: its later checks keep the time-out they began with.
        WriteTimeout("3");
        QCOMPARE(CheckOnce(first), 2);
        // The next computation reads it again.
        QCOMPARE(CheckOnce(ConfiguratorChecker()), 1);
    }

    void proxySettingsAreReadOncePerComputation()
    {
        WriteTimeout("3");
        const CandidateChecker checker = ConfiguratorChecker();
        QCOMPARE(CheckOnce(checker), 1);
        // A store that cannot be understood, written during the computation, is not read by it.
        QDir().mkpath(QFileInfo(RegistryStore::DefaultPath()).absolutePath());
        QFile store(RegistryStore::DefaultPath());
        QVERIFY(store.open(QIODevice::WriteOnly));
        store.write("not a registry export\n");
        store.close();
        // Still 1 although the store is now unreadable, so the checker works from what it took in
        // when it was made.
        QCOMPARE(CheckOnce(checker), 1);
        // Has to be announced before the new checker meets the bad store. The test also fails if
        // the warning does not come.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("registry.reg: not in the registry")));
        QCOMPARE(CheckOnce(ConfiguratorChecker()), 2);
        // The two checks of the first checker reached the server. The third ended with 2 without
        // sending a request.
        QCOMPARE(m_server->Requests().size(), 2);
    }

    // Every setting the run needs comes from one read of the store.
    void proxySettingsTakeOneReadOfTheStore_data()
    {
        // The state is carried as an int and converted back by the casts in the comparisons.
        QTest::addColumn<QByteArray>("values");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("override");
        QTest::newRow("all three") << QByteArray("\"ProxyEnable\"=dword:00000001\n\"ProxyServer\"=\"127.0.0.1:3128\"\n"
                                                 "\"ProxyOverride\"=\"<local>\"\n")
                                   << int(UserProxy::Settings::State::On) << "<local>";
        QTest::newRow("no bypass list") << QByteArray("\"ProxyEnable\"=dword:00000001\n\"ProxyServer\"=\"127.0.0.1:3128\"\n")
                                        << int(UserProxy::Settings::State::On) << "";
        QTest::newRow("switched off") << QByteArray("\"ProxyEnable\"=dword:00000000\n")
                                      << int(UserProxy::Settings::State::Off) << "";
        // Switched on without a server is kept apart from switched off: it must come out as
        // Unusable, not as Off.
        QTest::newRow("server missing") << QByteArray("\"ProxyEnable\"=dword:00000001\n")
                                        << int(UserProxy::Settings::State::Unusable) << "";
    }
    void proxySettingsTakeOneReadOfTheStore()
    {
        QFETCH(QByteArray, values);
        QFETCH(int, state);
        QFETCH(QString, override);
        TestHome::WriteFile(RegistryStore::DefaultPath(),
                            "[HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings]\n"
                                + values);
        // Made after the store is written, so that the writing is not counted.
        FileOpenCounter opens(RegistryStore::DefaultPath());
        QVERIFY(opens.IsWatching());
        const ConfiguratorRun run;
        QCOMPARE(int(run.ProxySettings().state), state);
        if (run.ProxySettings().state == UserProxy::Settings::State::On)
            QCOMPARE(run.ProxySettings().server, QStringLiteral("127.0.0.1:3128"));
        QCOMPARE(run.ProxySettings().override, override);
        // Taken after the settings have been asked for several times, so a read put off until then
        // would show as well. Taking the count also starts it anew, which is why the next run
        // gives 1 again and not 2.
        QCOMPARE(opens.Take(), 1);
        // The next run reads it again.
        const ConfiguratorRun next;
        QCOMPARE(int(next.ProxySettings().state), state);
        QCOMPARE(opens.Take(), 1);
    }

    void timeoutCountsFromBeforeTheLookUps()
    {
        WriteTimeout("1");
        auto run = std::make_shared<ConfiguratorRun>();
        QElapsedTimer started;
        started.start();
        QTest::qWait(1100); // the look-ups took the whole time-out
        // The timer handed over already stands at 1100 ms against a time-out of 1000 ms, so
        // nothing is left for the check itself.
        CConfiguratorCheck check(m_server->BaseUrl() + QStringLiteral("/configure?u=1"), run, started);
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(check.Run(Marker1, Marker2), 2);
        // A check that counted its second from its own start would take about 1000 ms. The missing
        // connection shows that it gave up before trying the server.
        QVERIFY(clock.elapsed() < 500);
        QCOMPARE(m_server->ConnectionCount(), 0);
    }

    // Dropped while the name is looked up, while connecting and while waiting for the answer.
    void abortedChecksReportNothing_data()
    {
        QTest::addColumn<QString>("host");
        // Both waits are far below the server's delay of 1500 ms, so no check has its answer when
        // it is dropped.
        QTest::addColumn<int>("abortAfterMs");
        QTest::newRow("name, at once") << "localhost" << 0;
        QTest::newRow("name, waiting") << "localhost" << 200;
        QTest::newRow("address, at once") << "127.0.0.1" << 0;
        QTest::newRow("address, waiting") << "127.0.0.1" << 200;
    }
    void abortedChecksReportNothing()
    {
        QFETCH(QString, host);
        QFETCH(int, abortAfterMs);
        WriteTimeout("5");
        // The pattern matches any warning with text in it, so dropping a check must also be
        // silent.
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
        const CandidateChecker checker = ConfiguratorChecker();
        QVERIFY(theApp.WriteProfileString(SizerProfile::ConfiguratorSection, SizerProfile::ConfiguratorURLKey,
                                          QStringLiteral("http://%1:%2/configure?").arg(host).arg(m_server->Port())));
        // Declared before the checks, so it outlives their callbacks.
        int calls = 0;
        std::vector<std::unique_ptr<CandidateCheck>> checks;
        for (int i = 0; i < 4; ++i)
            checks.push_back(checker(CSolution(), [&](int) { ++calls; }));
        QTest::qWait(abortAfterMs);
        checks.clear();
        // Lets the event loop go on, so that a callback still queued when the checks were
        // destroyed would be counted.
        QTest::qWait(300);
        QCOMPARE(calls, 0);
    }

    // What the data holds arrives as it was meant, every key once.
    void systemIdentifierArrivesWhole_data()
    {
        QTest::addColumn<QString>("system");
        // Sent raw, this would end the value at "A" and add a second NumCPUs.
        QTest::newRow("ampersand") << "A&NumCPUs=64";
        QTest::newRow("hash") << "A#frag";
        // Must not arrive as "AB", which is what one decoding too many makes of it.
        QTest::newRow("percent") << "%41%42";
        QTest::newRow("blank and plus") << "A B+C";
    }
    void systemIdentifierArrivesWhole()
    {
        QFETCH(QString, system);
        WriteTimeout("5");
        LoopbackHttpServer::Answer fine;
        fine.body = "fine";
        m_server->SetAnswer(fine);
        CSolution candidate;
        candidate.m_strSystem = system;
        int result = -1;
        // The checker is a temporary that is gone after this statement, so the check has to finish
        // without it.
        const std::unique_ptr<CandidateCheck> check = ConfiguratorChecker()(candidate, [&](int r) { result = r; });
        QTRY_COMPARE(result, 1);
        QCOMPARE(m_server->Requests().size(), 1);
        const QUrlQuery query(m_server->Requests().first().Url());
        // An ampersand that got through raw would make 24 items of the 23.
        QCOMPARE(query.queryItems().size(), 23);
        QCOMPARE(query.queryItemValue(QStringLiteral("System"), QUrl::FullyDecoded), system);
        QCOMPARE(query.queryItemValue(QStringLiteral("NumCPUs")), QStringLiteral("0"));
    }

private:
    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<LoopbackHttpServer> m_server;
};

// The class with Q_OBJECT is defined in a source file, so its moc output has to be included after
// it.
SIZER_TEST_CLASS(TestConfiguratorRun)
#include "TestConfiguratorRun.moc"
