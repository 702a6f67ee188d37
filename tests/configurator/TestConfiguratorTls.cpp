/*
 * Drives the https side of the configurator check against a loopback TLS server: which
 * certificates are accepted, what is sent when one is refused, and how a proxy tunnel is used. A
 * CA and a server certificate are made once with the openssl tool, and each test decides through
 * SSL_CERT_FILE or SSL_CERT_DIR whether that CA is trusted. Result 0 means the service answered
 * and reported errors, 2 that no answer was obtained. The server's counts of connections and
 * requests then tell a refused handshake from a server that was not reached.
 */
#include "LoopbackHttpServer.h"
#include "TestHome.h"
#include "TestClassRegistry.h"

#include "session/CSizerApp.h"
#include "configurator/CConfiguratorCheck.h"
#include "settings/SizerProfile.h"

#include <QProcess>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// An answer that holds the first marker gives result 0, and the quoted text behind Errors[1] ends
// up in m_strErrorText. The tests use that text as proof that the body was read.
const QString Marker1 = QStringLiteral("AnyErrors = true");
const QString Marker2 = QStringLiteral("errors");

}

// https against a loopback server whose certificate comes from a CA made for the test run.
class TestConfiguratorTls : public QObject {
    Q_OBJECT

private slots:
    // Runs once before all the tests, since making keys and starting processes is slow. A failure
    // here keeps the tests of the class from running.
    void initTestCase()
    {
        QVERIFY(m_keys.isValid());
        const QString dir = m_keys.path() + QLatin1Char('/');
        QFile extensions(dir + QStringLiteral("server.ext"));
        QVERIFY(extensions.open(QIODevice::WriteOnly));
        // The address is the only name in the certificate. The test that connects as localhost
        // depends on this.
        extensions.write("subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n");
        extensions.close();
        // The order matters: the last step signs server.csr from the second with ca.pem and ca.key
        // from the first. With -nodes the keys are written without a passphrase, so they can be
        // loaded below without asking for one.
        const QList<QStringList> steps = {
            {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-days", "2",
             "-subj", "/CN=Sizer Test CA", "-addext", "basicConstraints=critical,CA:TRUE", "-addext",
             "keyUsage=critical,keyCertSign,cRLSign", "-keyout", dir + "ca.key", "-out", dir + "ca.pem"},
            {"req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-subj", "/CN=127.0.0.1",
             "-keyout", dir + "server.key", "-out", dir + "server.csr"},
            {"x509", "-req", "-in", dir + "server.csr", "-CA", dir + "ca.pem", "-CAkey", dir + "ca.key",
             "-CAcreateserial", "-days", "2", "-extfile", dir + "server.ext", "-out", dir + "server.pem"},
        };
        for (const QStringList& arguments : steps) {
            QProcess openssl;
            openssl.start(QStringLiteral("openssl"), arguments);
            // Also false when the program could not be started, so a missing openssl is reported
            // here and not as a bad exit code.
            QVERIFY2(openssl.waitForFinished(30000), "openssl (scripts/packages.txt) did not run");
            QVERIFY2(openssl.exitStatus() == QProcess::NormalExit && openssl.exitCode() == 0,
                     openssl.readAllStandardError().constData());
        }
        m_certificate = QSslCertificate(TestHome::ReadFile(dir + "server.pem"));
        // The algorithm has to match the key made above; with another one the key would be null
        // and the next check would fail.
        m_key = QSslKey(TestHome::ReadFile(dir + "server.key"), QSsl::Ec);
        QVERIFY(!m_certificate.isNull() && !m_key.isNull());
        // The CA also as a certificate directory, named by hash as OpenSSL looks it up.
        QVERIFY(QDir(dir).mkdir(QStringLiteral("certs")));
        QVERIFY(QFile::copy(dir + "ca.pem", dir + "certs/ca.pem"));
        // OpenSSL finds a CA in a directory only by a file name made from the subject's hash, so
        // ca.pem under its own name is not enough. The rehash command adds that name.
        QProcess rehash;
        rehash.start(QStringLiteral("openssl"), {QStringLiteral("rehash"), dir + "certs"});
        QVERIFY(rehash.waitForFinished(30000) && rehash.exitCode() == 0);
    }
    void init()
    {
        m_home = std::make_unique<TestHome>();
        m_home->ClearProxyVariables();
        // Without these variables only the system's certificates count, so the test CA is unknown
        // unless a test names it.
        qunsetenv("SSL_CERT_FILE");
        qunsetenv("SSL_CERT_DIR");
    }
    void cleanup()
    {
        // Cleared again so that trust in the test CA does not outlast the test that asked for it.
        qunsetenv("SSL_CERT_FILE");
        qunsetenv("SSL_CERT_DIR");
        m_home.reset();
    }

    // The system's certificates are where OpenSSL looks, unless SSL_CERT_FILE or SSL_CERT_DIR names others.
    void trustedCertificateIsAccepted_data()
    {
        QTest::addColumn<QByteArray>("variable");
        QTest::addColumn<QString>("path");
        QTest::newRow("SSL_CERT_FILE") << QByteArray("SSL_CERT_FILE") << QStringLiteral("ca.pem");
        QTest::newRow("SSL_CERT_DIR") << QByteArray("SSL_CERT_DIR") << QStringLiteral("certs");
    }
    void trustedCertificateIsAccepted()
    {
        QFETCH(QByteArray, variable);
        QFETCH(QString, path);
        // Each row sets just one of the two variables, so each has to be enough by itself.
        qputenv(variable.constData(), QFile::encodeName(m_keys.filePath(path)));
        LoopbackHttpServer server;
        server.EnableTls(m_certificate, m_key);
        server.SetAnswer({LoopbackHttpServer::Answer::Kind::Respond, 200, "AnyErrors = true Errors[1] = \"Over TLS\"",
                          0, {}});
        CConfiguratorCheck check(server.BaseUrl() + QStringLiteral("/configure?u=1"));
        // Known from the URL alone, before anything is run.
        QCOMPARE(check.m_strService, QStringLiteral("HTTPS"));
        QCOMPARE(check.Run(Marker1, Marker2), 0);
        QCOMPARE(check.m_strErrorText, QStringLiteral("Over TLS"));
        QCOMPARE(server.Requests().size(), 1);
        QCOMPARE(server.Requests().first().target, QByteArray("/configure?u=1"));
    }

    // Neither variable is set, so nothing vouches for the CA. One connection with no request means
    // that the server was reached and the check stopped at the handshake.
    void untrustedCertificateIsUnreachable()
    {
        LoopbackHttpServer server;
        server.EnableTls(m_certificate, m_key);
        CConfiguratorCheck check(server.BaseUrl() + QStringLiteral("/configure?u=1"));
        QCOMPARE(check.Run(Marker1, Marker2), 2);
        QCOMPARE(server.ConnectionCount(), 1);
        QCOMPARE(server.Requests().size(), 0); // nothing was sent over the unverified channel
    }

    void certificateForAnotherNameIsUnreachable()
    {
        // Trusted, but made out to 127.0.0.1 alone.
        qputenv("SSL_CERT_FILE", QFile::encodeName(m_keys.filePath(QStringLiteral("ca.pem"))));
        LoopbackHttpServer server;
        server.EnableTls(m_certificate, m_key);
        // The same server under another name. The CA is trusted here, so only the name can be the
        // reason for the refusal.
        CConfiguratorCheck check(QStringLiteral("https://localhost:%1/configure?u=1").arg(server.Port()));
        QCOMPARE(check.Run(Marker1, Marker2), 2);
        QCOMPARE(server.ConnectionCount(), 1);
        QCOMPARE(server.Requests().size(), 0); // nothing was sent over the unverified channel
    }

    // https goes through a proxy's tunnel, and the certificate is checked at its far end as without one.
    void proxyTunnelCarriesTheCheck_data()
    {
        QTest::addColumn<bool>("trusted");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("requests");
        // When trusted, the check gives 0 and the server sees one request. Otherwise it gives 2
        // and the server sees none, though the proxy is asked in both cases.
        QTest::newRow("trusted") << true << 0 << 1;
        QTest::newRow("not trusted") << false << 2 << 0;
    }
    void proxyTunnelCarriesTheCheck()
    {
        QFETCH(bool, trusted);
        QFETCH(int, result);
        QFETCH(int, requests);
        if (trusted)
            qputenv("SSL_CERT_FILE", QFile::encodeName(m_keys.filePath(QStringLiteral("ca.pem"))));
        LoopbackHttpServer proxy;
        LoopbackHttpServer server;
        // TLS is enabled at the far end only; the proxy itself is spoken to in plain HTTP.
        server.EnableTls(m_certificate, m_key);
        server.SetAnswer({LoopbackHttpServer::Answer::Kind::Respond, 200, "AnyErrors = true Errors[1] = \"Tunnelled\"",
                          0, {}});
        qputenv("https_proxy", QStringLiteral("http://127.0.0.1:%1").arg(proxy.Port()).toUtf8());
        CConfiguratorCheck check(server.BaseUrl() + QStringLiteral("/configure?u=1"));
        QCOMPARE(check.Run(Marker1, Marker2), result);
        // A check that got no answer leaves the error text empty.
        QCOMPARE(check.m_strErrorText, trusted ? QStringLiteral("Tunnelled") : QString());
        // One request in both rows: the tunnel must stand before the server's certificate can be
        // seen, so a refusal comes after the CONNECT.
        QCOMPARE(proxy.Requests().size(), 1);
        QCOMPARE(proxy.Requests().first().method, QByteArray("CONNECT"));
        // The proxy learns host and port only. The path travels inside the tunnel and shows up at
        // the server.
        QCOMPARE(proxy.Requests().first().target, QStringLiteral("127.0.0.1:%1").arg(server.Port()).toUtf8());
        QCOMPARE(server.Requests().size(), requests);
        if (requests)
            QCOMPARE(server.Requests().first().target, QByteArray("/configure?u=1"));
    }

    void plainServerOnHttpsIsUnreachable()
    {
        // A plain server waits for a request line that never comes; the time-out ends the check.
        theApp.WriteProfileString(SizerProfile::ConfiguratorSection, SizerProfile::TimeoutKey, QStringLiteral("1"));
        LoopbackHttpServer server;
        CConfiguratorCheck check(QStringLiteral("https://127.0.0.1:%1/configure").arg(server.Port()));
        QCOMPARE(check.Run(Marker1, Marker2), 2);
        QCOMPARE(server.Requests().size(), 0);
    }

private:
    // Holds the keys and certificates for the lifetime of the test object, because the variables
    // set by the tests point into it. The directory is removed with the object.
    QTemporaryDir m_keys;
    QSslCertificate m_certificate;
    QSslKey m_key;
    std::unique_ptr<TestHome> m_home;
};

SIZER_TEST_CLASS(TestConfiguratorTls)
#include "TestConfiguratorTls.moc"
