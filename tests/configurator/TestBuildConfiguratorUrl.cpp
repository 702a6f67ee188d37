#include "SampleSolution.h"
#include "TestHome.h"
#include "TestClassRegistry.h"
#include "session/CSizerApp.h"
#include "configurator/BuildConfiguratorUrl.h"
#include "settings/SizerProfile.h"

#include <QTest>

namespace {

// The configuration of the documented example.
CSolution ExampleSolution()
{
    CSolution s = SampleSolution(QStringLiteral("Not sent"));
    s.m_strProcessor = QStringLiteral("Not sent either");
    s.m_nAvailability = 2;
    s.m_nNumServers = 1;
    s.m_dStorageGB = 12.5;
    return s;
}

// Holds 23 key=value pairs joined by 22 ampersands, the counts that valuesAreWritten checks. It
// has no question mark of its own, as that comes with the base URL. The storage of 12.5 appears
// with two decimals, and RAID level 5 as RAID+5 with a plain plus.
const QString ExampleQuery = QStringLiteral(
    "u=1&SystemURL=&System=SYS1&NumCPUs=2&MemoryMB=600&FormFactor=Tower&MonitorSize=Existing&DiskGB=12.50"
    "&DriveSize=9-10K&DiskPlacement=DiskInternal&DiskController=All&RaidLevel=RAID+5&Network1=3433&Network2=0"
    "&Network3=0&Network4=0&Network5=0&TapeTechnology=DLT35&NumTape=1&Redundancy=ON&Vantix=ON&UPS=ON"
    "&submit=Configure");

}

class TestBuildConfiguratorUrl : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls init and cleanup around each data row as well, so a row starts with a new
    // TestHome.
    void init() { m_home = std::make_unique<TestHome>(); }
    void cleanup() { m_home.reset(); }

    void exampleWithoutProfileValue();
    void baseUrlIsPrefixedUnchanged();
    void valuesAreWritten_data();
    void valuesAreWritten();
    void changedProfileValueIsUsedAtNextCall();

private:
    std::unique_ptr<TestHome> m_home;
};

void TestBuildConfiguratorUrl::exampleWithoutProfileValue()
{
    QCOMPARE(BuildConfiguratorUrl(ExampleSolution()), ExampleQuery);
    // A null string as the stored value must give the same result as no value at all: the bare
    // query with nothing in front.
    theApp.WriteProfileString(SizerProfile::ConfiguratorSection, SizerProfile::ConfiguratorURLKey, QString());
    QCOMPARE(BuildConfiguratorUrl(ExampleSolution()), ExampleQuery);
}

void TestBuildConfiguratorUrl::baseUrlIsPrefixedUnchanged()
{
    // The base ends in its own question mark; the builder puts no separator between it and the
    // query.
    theApp.WriteProfileString(SizerProfile::ConfiguratorSection, SizerProfile::ConfiguratorURLKey,
                              QStringLiteral("http://configurator.example/cgi-bin/configure?"));
    QCOMPARE(BuildConfiguratorUrl(ExampleSolution()),
             QStringLiteral("http://configurator.example/cgi-bin/configure?") + ExampleQuery);
}

void TestBuildConfiguratorUrl::valuesAreWritten_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("expected");

    QTest::newRow("storage 0.0") << "storage" << QVariant(0.0) << "&DiskGB=0.00&";
    QTest::newRow("storage 1234.567 rounds") << "storage" << QVariant(1234.567) << "&DiskGB=1234.57&";
    // The C library rounds the exact binary value: 12.125 is a tie and goes to even, as in the report.
    QTest::newRow("storage tie to even") << "storage" << QVariant(12.125) << "&DiskGB=12.12&";
    QTest::newRow("storage third") << "storage" << QVariant(100.0 / 3) << "&DiskGB=33.33&";
    QTest::newRow("RAID 0") << "raid" << QVariant(0) << "&RaidLevel=RAID+0&";
    QTest::newRow("RAID 1") << "raid" << QVariant(1) << "&RaidLevel=RAID+1&";
    QTest::newRow("placement 0") << "placement" << QVariant(0) << "&DiskPlacement=DiskExternal&";
    QTest::newRow("placement 2") << "placement" << QVariant(2) << "&DiskPlacement=DiskExternal&";
    // The question mark belongs to the base URL that valuesAreWritten stores, so this row also
    // fixes u as the first key.
    QTest::newRow("three servers") << "servers" << QVariant(3) << "?u=3&SystemURL=&System=";
    QTest::newRow("rack system") << "system" << QVariant(QStringLiteral("S3200R")) << "&System=S3200R&NumCPUs=";
    // Characters that would add a key, end the query, decode to others or break an unquoted link.
    QTest::newRow("ampersand") << "system" << QVariant(QStringLiteral("A&NumCPUs=64")) << "&System=A%26NumCPUs%3D64&NumCPUs=2&";
    QTest::newRow("hash") << "system" << QVariant(QStringLiteral("A#frag")) << "&System=A%23frag&NumCPUs=";
    // The percent sign itself becomes %25, so text that looks encoded already decodes back to
    // %41%42 and not to AB.
    QTest::newRow("percent") << "system" << QVariant(QStringLiteral("%41%42")) << "&System=%2541%2542&NumCPUs=";
    // A bare plus in a query is commonly read as a blank, so a real plus has to become %2B. A
    // blank in a value becomes %20, unlike the fixed plus in RAID+5.
    QTest::newRow("plus and blank") << "system" << QVariant(QStringLiteral("A+B C")) << "&System=A%2BB%20C&NumCPUs=";
    QTest::newRow("unreserved kept") << "system" << QVariant(QStringLiteral("a-Z.0_~")) << "&System=a-Z.0_~&NumCPUs=";
    // U+00E9 is the two bytes C3 A9 in UTF-8, and they are escaped one by one.
    QTest::newRow("UTF-8 in upper-case hex") << "system" << QVariant(QStringLiteral("\u00e9/?")) << "&System=%C3%A9%2F%3F&NumCPUs=";
    QTest::newRow("form factor") << "formFactor" << QVariant(QStringLiteral("42U&x")) << "&FormFactor=42U%26x&";
    QTest::newRow("drive") << "drive" << QVariant(QStringLiteral("9 10K")) << "&DriveSize=9%2010K&";
    QTest::newRow("controller") << "controller" << QVariant(QStringLiteral("A=B")) << "&DiskController=A%3DB&";
    QTest::newRow("tape") << "tape" << QVariant(QStringLiteral("DLT#35")) << "&TapeTechnology=DLT%2335&";
}

void TestBuildConfiguratorUrl::valuesAreWritten()
{
    QFETCH(QString, field);
    QFETCH(QVariant, value);
    QFETCH(QString, expected);
    theApp.WriteProfileString(SizerProfile::ConfiguratorSection, SizerProfile::ConfiguratorURLKey, QStringLiteral("http://c.example/?"));
    CSolution s = ExampleSolution();
    // The last branch takes "system" and also a field name that no branch knows, so a new row for
    // another field needs its own branch here.
    if (field == QLatin1String("storage"))
        s.m_dStorageGB = value.toDouble();
    else if (field == QLatin1String("raid"))
        s.m_nRaidLevel = value.toInt();
    else if (field == QLatin1String("placement"))
        s.m_nDiskPlacement = value.toInt();
    else if (field == QLatin1String("servers"))
        s.m_nNumServers = value.toInt();
    else if (field == QLatin1String("formFactor"))
        s.m_strFormFactor = value.toString();
    else if (field == QLatin1String("drive"))
        s.m_strDriveSize = value.toString();
    else if (field == QLatin1String("controller"))
        s.m_strDiskController = value.toString();
    else if (field == QLatin1String("tape"))
        s.m_strTapeTechnology = value.toString();
    else
        s.m_strSystem = value.toString();
    const QString url = BuildConfiguratorUrl(s);
    QVERIFY2(url.contains(expected), qPrintable(url));
    // The base URL used here has no ampersand or equals sign, so both counts come from the query
    // alone. Unescaped, the value A&NumCPUs=64 would raise them to 23 and 24.
    QCOMPARE(url.count(QLatin1Char('&')), 22);
    QCOMPARE(url.count(QLatin1Char('=')), 23);
    QVERIFY2(!url.contains(QLatin1Char('#')) && !url.contains(QLatin1Char(' ')), qPrintable(url));
}

void TestBuildConfiguratorUrl::changedProfileValueIsUsedAtNextCall()
{
    theApp.WriteProfileString(SizerProfile::ConfiguratorSection, SizerProfile::ConfiguratorURLKey, QStringLiteral("http://first.example/?"));
    QVERIFY(BuildConfiguratorUrl(ExampleSolution()).startsWith(QStringLiteral("http://first.example/?u=1&")));
    // The second write has to show in the very next URL, which rules out keeping the first base
    // URL for the life of the process.
    theApp.WriteProfileString(SizerProfile::ConfiguratorSection, SizerProfile::ConfiguratorURLKey, QStringLiteral("http://second.example/c?"));
    QCOMPARE(BuildConfiguratorUrl(ExampleSolution()), QStringLiteral("http://second.example/c?") + ExampleQuery);
}

SIZER_TEST_CLASS(TestBuildConfiguratorUrl)
#include "TestBuildConfiguratorUrl.moc"
