#include "LoopbackHttpServer.h"
#include "TestHome.h"
#include "TestClassRegistry.h"

#include "configurator/CConfiguratorCheck.h"
#include "configurator/ProxyBypassList.h"
#include "settings/RegistryStore.h"

#include <QTcpServer>
#include <QTest>

#include <memory>

namespace {

const QString Marker1 = QStringLiteral("AnyErrors = true");
const QString Marker2 = QStringLiteral("errors");
// A name that never resolves: only a proxy can carry a request for it.
const QString ProxiedUrl = QStringLiteral("http://configurator.invalid/cgi-bin/configure?u=1&RaidLevel=RAID+5");

// Internet settings as a user writes them, or pastes them from an export.
void WriteInternetSettings(const QByteArray& values)
{
    // Writes the whole store file with one section in it. The caller passes complete lines, each
    // value as a quoted name, an equals sign and its data, ended by a line feed.
    TestHome::WriteFile(RegistryStore::DefaultPath(),
                        "Windows Registry Editor Version 5.00\n\n"
                        "[HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings]\n"
                        + values);
}

// Gives the lines for a proxy that is switched on. The override goes in between quotes without
// escaping, so it must not hold quotes or backslashes itself.
QByteArray ProxyValues(quint16 port, const QByteArray& override = {})
{
    return "\"ProxyEnable\"=dword:00000001\n\"ProxyServer\"=\"127.0.0.1:" + QByteArray::number(port)
        + "\"\n\"ProxyOverride\"=\"" + override + "\"\n";
}

}

class TestConfiguratorProxy : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        m_home = std::make_unique<TestHome>();
        // qputenv changes the environment of the whole process, so a proxy variable set by one
        // test would still be there for the next one.
        m_home->ClearProxyVariables();
    }
    void cleanup()
    {
        m_home.reset();
    }

    void enabledProxyCarriesTheRequest()
    {
        LoopbackHttpServer proxy;
        // Neither entry covers configurator.invalid: it is outside corp.example, and <local> means
        // names without a dot. The request therefore has to go to the proxy.
        WriteInternetSettings(ProxyValues(proxy.Port(), "*.corp.example;<local>"));
        CConfiguratorCheck check(ProxiedUrl);
        QCOMPARE(check.Run(Marker1, Marker2), 1);
        QCOMPARE(proxy.Requests().size(), 1);
        const LoopbackHttpServer::Request request = proxy.Requests().first();
        QVERIFY(request.proxyForm);
        // A proxy is sent the full URL as the target, because the path alone would not tell it the
        // host.
        QCOMPARE(request.target, ProxiedUrl.toUtf8());
        QCOMPARE(request.Header("User-Agent"), QByteArray("Tessaline Migration Sizer for cc:Mail to GroupWise"));
    }

    void proxyServerForms_data()
    {
        QTest::addColumn<QByteArray>("server");
        // %1 stands for the port, which is known only once the server of the test is running.
        QTest::newRow("host and port") << QByteArray("127.0.0.1:%1");
        QTest::newRow("with scheme") << QByteArray("http://127.0.0.1:%1");
        // Only the http entry may be used for an http URL; the addresses for ftp and https lead
        // elsewhere.
        QTest::newRow("per scheme") << QByteArray("ftp=10.9.9.9:21;http=127.0.0.1:%1;https=10.9.9.9:443");
    }
    void proxyServerForms()
    {
        QFETCH(QByteArray, server);
        LoopbackHttpServer proxy;
        WriteInternetSettings("\"ProxyEnable\"=dword:00000001\n\"ProxyServer\"=\""
                              + server.replace("%1", QByteArray::number(proxy.Port())) + "\"\n");
        CConfiguratorCheck check(ProxiedUrl);
        QCOMPARE(check.Run(Marker1, Marker2), 1);
        QCOMPARE(proxy.Requests().size(), 1);
        QVERIFY(proxy.Requests().first().proxyForm);
    }

    void overriddenHostGoesDirect_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QByteArray>("override");
        // The blank after the semicolon must not become part of the entry.
        QTest::newRow("listed address") << "127.0.0.1" << QByteArray("*.corp.example; 127.0.0.1");
        QTest::newRow("wildcard") << "127.0.0.1" << QByteArray("127.0.*");
        QTest::newRow("local name") << "localhost" << QByteArray("<local>");
    }
    void overriddenHostGoesDirect()
    {
        QFETCH(QString, host);
        QFETCH(QByteArray, override);
        LoopbackHttpServer proxy;
        LoopbackHttpServer configurator;
        WriteInternetSettings(ProxyValues(proxy.Port(), override));
        // The URL names a server that can be reached directly, so either route would give 1. Only
        // the request counts below tell them apart.
        CConfiguratorCheck check(QStringLiteral("http://%1:%2/configure?u=1").arg(host).arg(configurator.Port()));
        QCOMPARE(check.Run(Marker1, Marker2), 1);
        QCOMPARE(proxy.Requests().size(), 0);
        QCOMPARE(configurator.Requests().size(), 1);
        QVERIFY(!configurator.Requests().first().proxyForm);
    }

    void withoutUserProxyTheEnvironmentDecides_data()
    {
        QTest::addColumn<QByteArray>("settings");
        // The port 1 in these settings is not that of the test's proxy. If the switched-off value
        // were used all the same, the proxy from the environment would see no request.
        QTest::newRow("ProxyEnable 0") << ProxyValues(1).replace("dword:00000001", "dword:00000000");
        QTest::newRow("ProxyEnable missing") << QByteArray("\"ProxyServer\"=\"127.0.0.1:1\"\n");
        // An empty value means that the test writes no store file at all.
        QTest::newRow("no store") << QByteArray();
    }
    void withoutUserProxyTheEnvironmentDecides()
    {
        QFETCH(QByteArray, settings);
        if (!settings.isEmpty())
            WriteInternetSettings(settings);
        LoopbackHttpServer proxy;
        qputenv("http_proxy", QStringLiteral("http://127.0.0.1:%1/").arg(proxy.Port()).toUtf8());
        CConfiguratorCheck check(ProxiedUrl);
        QCOMPARE(check.Run(Marker1, Marker2), 1);
        QCOMPARE(proxy.Requests().size(), 1);
        QVERIFY(proxy.Requests().first().proxyForm);
    }

    // A proxy switched on that cannot be used never lets the request go around it.
    void unusableProxyIsUnreachable_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::newRow("ProxyServer missing") << QByteArray("\"ProxyEnable\"=dword:00000001\n");
        // 1,100 characters are more than is accepted for an address, and the text is refused as a
        // whole instead of being cut.
        QTest::newRow("ProxyServer too long") << "\"ProxyEnable\"=dword:00000001\n\"ProxyServer\"=\""
                + QByteArray(1100, 'p') + "\"\n";
        QTest::newRow("ProxyServer not an address")
            << QByteArray("\"ProxyEnable\"=dword:00000001\n\"ProxyServer\"=\"proxy host:80\"\n");
        QTest::newRow("ProxyServer with a path")
            << QByteArray("\"ProxyEnable\"=dword:00000001\n\"ProxyServer\"=\"127.0.0.1:3128/x\"\n");
        // Once one entry names a scheme, the list is read per scheme. The second entry names none,
        // and it does not become the proxy for http.
        QTest::newRow("ProxyServer list entry without scheme")
            << QByteArray("\"ProxyEnable\"=dword:00000001\n\"ProxyServer\"=\"https=127.0.0.1:1;127.0.0.1:2\"\n");
        // The proxy address is well formed here; an override list too long to be read is enough to
        // stop the request, since nobody could say which hosts it exempts.
        QTest::newRow("ProxyOverride too long") << ProxyValues(1, QByteArray(8200, 'o'));
        QTest::newRow("store not understood") << QByteArray("ProxyEnable=1\n");
    }
    void unusableProxyIsUnreachable()
    {
        QFETCH(QByteArray, settings);
        WriteInternetSettings(settings);
        // The warning has to be announced before the code that prints it runs. It is announced for
        // this row only, because Qt Test fails a test whose expected message does not appear.
        if (QTest::currentDataTag() == QLatin1String("store not understood"))
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("registry.reg: not in the registry")));
        // Both ways around the broken proxy are open: the URL leads to a running server and
        // http_proxy to another. A result of 2 therefore means that neither was tried.
        LoopbackHttpServer configurator;
        LoopbackHttpServer environmentProxy;
        qputenv("http_proxy", QStringLiteral("http://127.0.0.1:%1/").arg(environmentProxy.Port()).toUtf8());
        CConfiguratorCheck check(configurator.BaseUrl() + QStringLiteral("/configure?u=1"));
        QCOMPARE(check.Run(Marker1, Marker2), 2);
        // Connections are counted here instead of requests, so even one that was opened and
        // dropped would be noticed.
        QCOMPARE(configurator.ConnectionCount(), 0);
        QCOMPARE(environmentProxy.ConnectionCount(), 0);
    }

    void environmentBypassListIsHonoured()
    {
        LoopbackHttpServer proxy;
        qputenv("http_proxy", QStringLiteral("http://127.0.0.1:%1/").arg(proxy.Port()).toUtf8());
        // The proxy is running and would answer with 1, so only the bypass entry can lead to the 2
        // expected below.
        qputenv("no_proxy", "configurator.invalid");
        CConfiguratorCheck check(ProxiedUrl);
        QCOMPARE(check.Run(Marker1, Marker2), 2); // direct, and the name does not resolve
        QCOMPARE(proxy.Requests().size(), 0);
    }

    // Credentials in the environment's proxy address are sent to the proxy, and only to it.
    void environmentProxyCredentialsAuthenticate()
    {
        LoopbackHttpServer proxy;
        const QByteArray expected = "Basic " + QByteArray("user:pass word").toBase64();
        proxy.SetRule([expected](const LoopbackHttpServer::Request& request) {
            LoopbackHttpServer::Answer answer;
            if (request.Header("Proxy-Authorization") != expected) {
                answer.status = 407;
                answer.headers.append(
                    qMakePair(QByteArray("Proxy-Authenticate"), QByteArray("Basic realm=\"proxy\"")));
            }
            return answer;
        });
        qputenv("http_proxy", QStringLiteral("http://user:pass%20word@127.0.0.1:%1/").arg(proxy.Port()).toUtf8());
        CConfiguratorCheck check(ProxiedUrl);
        QCOMPARE(check.Run(Marker1, Marker2), 1);
        QCOMPARE(proxy.Requests().size(), 1);
        QCOMPARE(proxy.Requests().first().Header("Proxy-Authorization"), expected);
        QVERIFY(proxy.Requests().first().Header("Authorization").isEmpty());
    }

    void environmentBypassListCoversEveryHost_data()
    {
        QTest::addColumn<QByteArray>("variable");
        QTest::addColumn<QByteArray>("list");
        QTest::newRow("no_proxy=*") << QByteArray("no_proxy") << QByteArray("*");
        QTest::newRow("NO_PROXY=*") << QByteArray("NO_PROXY") << QByteArray("*");
        QTest::newRow("the address among others") << QByteArray("no_proxy") << QByteArray("cfg.example, 127.0.0.1");
    }
    void environmentBypassListCoversEveryHost()
    {
        QFETCH(QByteArray, variable);
        QFETCH(QByteArray, list);
        LoopbackHttpServer proxy;
        LoopbackHttpServer configurator;
        qputenv("http_proxy", QStringLiteral("http://127.0.0.1:%1/").arg(proxy.Port()).toUtf8());
        qputenv(variable.constData(), list);
        CConfiguratorCheck check(configurator.BaseUrl() + QStringLiteral("/configure?u=1"));
        QCOMPARE(check.Run(Marker1, Marker2), 1);
        QCOMPARE(proxy.ConnectionCount(), 0);
        QCOMPARE(configurator.Requests().size(), 1);
        QVERIFY(!configurator.Requests().first().proxyForm);
    }

    // The user's proxy settings, once switched on, decide alone: the environment's proxy and bypass list do not apply.
    void userProxyOverridesTheEnvironment_data()
    {
        QTest::addColumn<QByteArray>("override");
        QTest::addColumn<QByteArray>("noProxy");
        QTest::addColumn<bool>("throughProxy");
        QTest::newRow("no_proxy=* does not bypass the user's proxy") << QByteArray() << QByteArray("*") << true;
        QTest::newRow("the user's bypass list avoids http_proxy too") << QByteArray("127.0.0.1") << QByteArray() << false;
    }
    void userProxyOverridesTheEnvironment()
    {
        QFETCH(QByteArray, override);
        QFETCH(QByteArray, noProxy);
        QFETCH(bool, throughProxy);
        LoopbackHttpServer userProxy;
        LoopbackHttpServer environmentProxy;
        LoopbackHttpServer configurator;
        WriteInternetSettings(ProxyValues(userProxy.Port(), override));
        qputenv("http_proxy", QStringLiteral("http://127.0.0.1:%1/").arg(environmentProxy.Port()).toUtf8());
        if (!noProxy.isEmpty())
            qputenv("no_proxy", noProxy);
        CConfiguratorCheck check(configurator.BaseUrl() + QStringLiteral("/configure?u=1"));
        QCOMPARE(check.Run(Marker1, Marker2), 1);
        QCOMPARE(environmentProxy.ConnectionCount(), 0);
        QCOMPARE(userProxy.Requests().size(), throughProxy ? 1 : 0);
        QCOMPARE(configurator.Requests().size(), throughProxy ? 0 : 1);
    }

    void proxyThatRefusesIsUnreachable()
    {
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
        const quint16 port = closed.serverPort();
        closed.close();
        LoopbackHttpServer configurator;
        WriteInternetSettings(ProxyValues(port));
        CConfiguratorCheck check(configurator.BaseUrl() + QStringLiteral("/configure?u=1"));
        QCOMPARE(check.Run(Marker1, Marker2), 2);
        QCOMPARE(configurator.ConnectionCount(), 0); // never around the proxy
    }

    void bypassListRules_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("bypasses");
        QTest::newRow("exact host") << "cfg.example" << "http://cfg.example/x" << true;
        QTest::newRow("case does not matter") << "CFG.Example" << "http://cfg.EXAMPLE/x" << true;
        QTest::newRow("other host") << "cfg.example" << "http://other.example/x" << false;
        // The star covers several name parts at once, here "a.b", while the dot after it must be
        // matched literally.
        QTest::newRow("suffix wildcard") << "*.corp.example" << "http://a.b.corp.example/" << true;
        QTest::newRow("wildcard needs the dot") << "*.corp.example" << "http://corp.example/" << false;
        QTest::newRow("prefix wildcard") << "10.*" << "http://10.1.2.3/" << true;
        QTest::newRow("middle wildcard") << "cfg*.example" << "http://cfg-eu.example/" << true;
        QTest::newRow("star alone") << "*" << "http://any.example/" << true;
        QTest::newRow("second entry, blanks") << " a.example ; b.example " << "http://b.example/" << true;
        // An empty entry matches nothing; if it counted as a match, a stray semicolon would turn
        // the proxy off for all hosts.
        QTest::newRow("empty entries") << ";;" << "http://b.example/" << false;
        QTest::newRow("local name") << "<local>" << "http://intranet/" << true;
        QTest::newRow("local skips dotted") << "<local>" << "http://cfg.example/" << false;
        // An IPv6 address has no dot either, so <local> cannot go by the dot alone.
        QTest::newRow("local skips IPv6") << "<local>" << "http://[::1]/" << false;
        QTest::newRow("port matches") << "cfg.example:8080" << "http://cfg.example:8080/" << true;
        QTest::newRow("port differs") << "cfg.example:8080" << "http://cfg.example/" << false;
        // The URL states no port, and the default of its scheme is filled in before the comparison
        // with 80.
        QTest::newRow("default port") << "cfg.example:80" << "http://cfg.example/" << true;
        QTest::newRow("scheme matches") << "https://cfg.example" << "https://cfg.example/" << true;
        QTest::newRow("scheme differs") << "https://cfg.example" << "http://cfg.example/" << false;
        // With a port, the brackets show where the address ends. The bare ::1 in the next row is
        // taken as a whole address and not as a host with port 1.
        QTest::newRow("IPv6 with port") << "[::1]:8080" << "http://[::1]:8080/" << true;
        QTest::newRow("IPv6 without port") << "::1" << "http://[::1]/" << true;
        QTest::newRow("empty list") << "" << "http://cfg.example/" << false;
    }
    void bypassListRules()
    {
        QFETCH(QString, list);
        QFETCH(QString, url);
        QFETCH(bool, bypasses);
        QCOMPARE(ProxyBypassList(list).Bypasses(QUrl(url)), bypasses);
    }

private:
    std::unique_ptr<TestHome> m_home;
};

SIZER_TEST_CLASS(TestConfiguratorProxy)
#include "TestConfiguratorProxy.moc"
