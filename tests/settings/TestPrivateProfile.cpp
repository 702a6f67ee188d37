/*
 * Runs CPrivateProfile on real INI-style files and checks both what it reads and what it leaves on
 * disk. Each test builds its own TestHome first and takes the profile path from it, so no state
 * passes from one test to another. Several tests look at a write twice: as raw bytes in the file
 * and through GetString(). The last test also depends on elapsed time, because it needs a file
 * that has been left alone for a while.
 */
#include "TestHome.h"
#include "TestClassRegistry.h"
#include "settings/CPrivateProfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTest>

#include <cstdio>

class TestPrivateProfile : public QObject {
    Q_OBJECT
private slots:
    void defaultPathFollowsXdgConfigHome();
    void missingFileGivesDefault();
    void keysAreWrittenLiterallyAndReadWithoutCase();
    void foreignLinesSurviveAWrite();
    void byteOrderMarkIsNoPartOfTheFirstLine();
    void plainIniReaderSeesTheValues();
    void unwritableProfileReportsFailure();
    void aSettledProfileStillSeesEveryChange();
};

void TestPrivateProfile::defaultPathFollowsXdgConfigHome()
{
    TestHome home;
    QCOMPARE(CPrivateProfile::DefaultPath(), home.ProfilePath());
}

void TestPrivateProfile::missingFileGivesDefault()
{
    TestHome home;
    const CPrivateProfile profile(home.ProfilePath());
    // QString() and an empty string compare equal in Qt, so either one is accepted here when no
    // default is passed.
    QCOMPARE(profile.GetString(QStringLiteral("Vendor"), QStringLiteral("Vendor Name")), QString());
    QCOMPARE(profile.GetString(QStringLiteral("Vendor"), QStringLiteral("Vendor Name"), QStringLiteral("dflt")),
             QStringLiteral("dflt"));
    // Reading must not create the file.
    QVERIFY(!QFile::exists(home.ProfilePath()));
}

void TestPrivateProfile::keysAreWrittenLiterallyAndReadWithoutCase()
{
    TestHome home;
    CPrivateProfile profile(home.ProfilePath());
    // The value carries a semicolon and a single backslash, which must reach the file without
    // quoting or escaping. The key keeps its odd spelling too.
    QVERIFY(profile.WriteString(QStringLiteral("Vendor"), QStringLiteral("Vendor Telephone Nummber"),
                                QStringLiteral("555; ext. 7 \\ desk")));
    QFile file(home.ProfilePath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    QVERIFY2(text.contains("[Vendor]\n"), text.constData());
    QVERIFY2(text.contains("Vendor Telephone Nummber=555; ext. 7 \\ desk\n"), text.constData());

    QCOMPARE(profile.GetString(QStringLiteral("VENDOR"), QStringLiteral("vendor telephone nummber")),
             QStringLiteral("555; ext. 7 \\ desk"));
    // Writing with other letter case replaces the value and keeps the first spelling.
    QVERIFY(profile.WriteString(QStringLiteral("vendor"), QStringLiteral("VENDOR TELEPHONE NUMMBER"),
                                QStringLiteral("1")));
    QCOMPARE(profile.GetString(QStringLiteral("Vendor"), QStringLiteral("Vendor Telephone Nummber")),
             QStringLiteral("1"));
    QVERIFY(file.seek(0));
    // The count respects case: the first spelling holds "elephone" once, while a key in capitals
    // would not match.
    QCOMPARE(file.readAll().count("elephone"), 1);
}

void TestPrivateProfile::foreignLinesSurviveAWrite()
{
    TestHome home;
    QDir().mkpath(QFileInfo(home.ProfilePath()).absolutePath());
    QFile file(home.ProfilePath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("; kept by hand\n[Other]\nColour=blue\n\n[Vendor]\nVendor URL=www.example.org\n");
    file.close();

    CPrivateProfile profile(home.ProfilePath());
    QVERIFY(profile.WriteString(QStringLiteral("Vendor"), QStringLiteral("Vendor Name"), QStringLiteral("Acme")));

    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    QVERIFY2(text.contains("; kept by hand"), text.constData());
    QCOMPARE(profile.GetString(QStringLiteral("Other"), QStringLiteral("Colour")), QStringLiteral("blue"));
    QCOMPARE(profile.GetString(QStringLiteral("Vendor"), QStringLiteral("Vendor URL")), QStringLiteral("www.example.org"));
    QCOMPARE(profile.GetString(QStringLiteral("Vendor"), QStringLiteral("Vendor Name")), QStringLiteral("Acme"));
}

// Windows editors begin a UTF-8 file with a byte order mark; the first section is still read, and the mark kept.
void TestPrivateProfile::byteOrderMarkIsNoPartOfTheFirstLine()
{
    TestHome home;
    // The [ is no hex digit, so it ends the last escape. The CRLF line ends must not become part
    // of the section name or the value.
    TestHome::WriteFile(home.ProfilePath(), "\xEF\xBB\xBF[Vendor]\r\nVendor Name=Acme\r\n");
    CPrivateProfile profile(home.ProfilePath());
    QCOMPARE(profile.GetString(QStringLiteral("Vendor"), QStringLiteral("Vendor Name")), QStringLiteral("Acme"));

    QVERIFY(profile.WriteString(QStringLiteral("Vendor"), QStringLiteral("Vendor URL"),
                                QStringLiteral("www.acme.example")));
    // The old lines keep their CRLF, while the added line ends in a bare LF and goes after the
    // last key of its section.
    QCOMPARE(TestHome::ReadFile(home.ProfilePath()),
             QByteArray("\xEF\xBB\xBF[Vendor]\r\nVendor Name=Acme\r\nVendor URL=www.acme.example\n"));

    const std::optional<QList<CPrivateProfile::Line>> lines = profile.Lines();
    // A section and two keys make three lines; the final line end does not start a fourth. QVERIFY
    // returns on failure, which guards the at(0) calls below.
    QVERIFY(lines && lines->size() == 3);
    QCOMPARE(int(lines->at(0).kind), int(CPrivateProfile::Line::Kind::Section));
    QCOMPARE(lines->at(0).section, QStringLiteral("Vendor"));
}

void TestPrivateProfile::plainIniReaderSeesTheValues()
{
    TestHome home;
    CPrivateProfile profile(home.ProfilePath());
    QVERIFY(profile.WriteString(QStringLiteral("Vendor"), QStringLiteral("Vendor Name"), QStringLiteral("Orvane")));
    QVERIFY(profile.WriteString(QStringLiteral("Configurator"), QStringLiteral("Configurator URL"),
                                QStringLiteral("http://cfg.example/req?")));
    // QSettings loads the file when constructed, so it comes after both writes. The values avoid
    // commas, semicolons and backslashes, which have a meaning of their own in its INI format.
    const QSettings ini(home.ProfilePath(), QSettings::IniFormat);
    QCOMPARE(ini.status(), QSettings::NoError);
    QCOMPARE(ini.value(QStringLiteral("Vendor/Vendor Name")).toString(), QStringLiteral("Orvane"));
    QCOMPARE(ini.value(QStringLiteral("Configurator/Configurator URL")).toString(),
             QStringLiteral("http://cfg.example/req?"));
}

void TestPrivateProfile::unwritableProfileReportsFailure()
{
    TestHome home;
    // A directory where the file should be cannot be replaced by the profile.
    QDir().mkpath(home.ProfilePath());
    CPrivateProfile profile(home.ProfilePath());
    QVERIFY(!profile.WriteString(QStringLiteral("Vendor"), QStringLiteral("Vendor Name"), QStringLiteral("x")));
    // A path that cannot be read as a file acts like a missing one: the default comes back, here
    // an empty string.
    QCOMPARE(profile.GetString(QStringLiteral("Vendor"), QStringLiteral("Vendor Name")), QString());
}


// A profile older than the file times' resolution is parsed once and reused;
// whatever changes the file afterwards, in place or by replacing it, is seen.
void TestPrivateProfile::aSettledProfileStillSeesEveryChange()
{
    TestHome home;
    QDir().mkpath(QFileInfo(home.ProfilePath()).absolutePath());
    TestHome::WriteFile(home.ProfilePath(), "[Configurator]\nConfigurator URL=http://a.example/one?\n");
    // The wait stands between the write and the first read, so the file is over two seconds old
    // when it is parsed and the parse can be reused.
    QTest::qWait(2100);
    CPrivateProfile profile(home.ProfilePath());
    const QString section = QStringLiteral("Configurator");
    const QString key = QStringLiteral("Configurator URL");
    QCOMPARE(profile.GetString(section, key), QStringLiteral("http://a.example/one?"));
    QCOMPARE(profile.GetString(section, key), QStringLiteral("http://a.example/one?"));

    // Edited in place, to the same length.
    {
        QFile file(home.ProfilePath());
        QVERIFY(file.open(QIODevice::ReadWrite));
        // The file ends in "one?" and a line feed, 5 bytes, so size - 5 is where "one" begins and
        // the new 5 bytes cover it exactly. The file size cannot betray the change.
        QVERIFY(file.seek(file.size() - 5));
        QCOMPARE(file.write("two?\n"), 5);
    }
    QCOMPARE(profile.GetString(section, key), QStringLiteral("http://a.example/two?"));

    // Replaced by another file.
    const QString other = home.ProfilePath() + QStringLiteral(".new");
    TestHome::WriteFile(other, "[Configurator]\nConfigurator URL=http://b.example/six?\n");
    // The C library's rename() replaces an existing target, whereas QFile::rename() refuses to.
    // The new text again has the same length as the old.
    QVERIFY(::rename(QFile::encodeName(other).constData(), QFile::encodeName(home.ProfilePath()).constData()) == 0);
    QCOMPARE(profile.GetString(section, key), QStringLiteral("http://b.example/six?"));

    // Written by the program itself, and removed.
    QTest::qWait(2100);
    // After the second wait this read leaves a settled, parsed profile for the write below to
    // change.
    QCOMPARE(profile.GetString(section, key), QStringLiteral("http://b.example/six?"));
    QVERIFY(profile.WriteString(section, key, QStringLiteral("http://c.example/ten?")));
    QCOMPARE(profile.GetString(section, key), QStringLiteral("http://c.example/ten?"));
    QVERIFY(QFile::remove(home.ProfilePath()));
    // A default unlike the earlier values shows that the removed file's text is not served from
    // memory.
    QCOMPARE(profile.GetString(section, key, QStringLiteral("gone")), QStringLiteral("gone"));
}

SIZER_TEST_CLASS(TestPrivateProfile)
#include "TestPrivateProfile.moc"
