/*
 * Tests that an answers file turns into a CAnswers record and back, and that a faulty file yields
 * exact messages. Most tests write a small file into the work directory of a TestHome made for
 * that test, read it with CAnswersFile::Read and compare either the record, flattened to strings
 * by Fields, or the list of errors. OfflineHead is the accepted beginning to which many tests
 * append the section under test, so line numbers in expected messages depend on its length. Other
 * tests take the record further, through ApplyTo into the sizing inputs and back with FromSession,
 * or through CAnswersFile::Write and a second read.
 */
#include "TestClassRegistry.h"
#include "TestHome.h"
#include "answers/CAnswers.h"
#include "answers/CAnswersFile.h"
#include "postoffice/CPostOfficeSelection.h"
#include "postoffice/CPostOfficeTotals.h"
#include "sizing/CSizingInputs.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

// Stops the whole test program when the file cannot be opened. A QVERIFY here would only return
// from this helper, and the calling test would carry on without its input.
void WriteFile(const QString& path, const QByteArray& content)
{
    // The file is closed when this object goes out of scope, so the bytes are on hand for the
    // reader as soon as the call returns.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(path));
    file.write(content);
}

// Reads raw bytes, without text mode, so line ends arrive as they are stored. A file that cannot
// be opened gives an empty array.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every field of the record, so that two records compare field by field.
QStringList Fields(const CAnswers& a)
{
    // Each entry starts with a label, so a failed comparison shows which value differs. Domino
    // users is optional: an unset value becomes "preset", which keeps it apart from any number.
    QStringList fields{QStringLiteral("method %1").arg(a.m_bAutoDetect),
                       QStringLiteral("totals %1 %2 %3").arg(a.m_nPostOffices).arg(a.m_nStorageMB).arg(a.m_nUsers),
                       QStringLiteral("domino users %1").arg(a.m_nDominoUsers ? QString::number(*a.m_nDominoUsers)
                                                                              : QStringLiteral("preset")),
                       QStringLiteral("mailbox %1 additional %2").arg(a.m_nStoragePerUser).arg(a.m_nAdditionalStorage),
                       QStringLiteral("availability %1").arg(a.m_nAvailability),
                       QStringLiteral("form %1").arg(a.m_strFormFactor),
                       QStringLiteral("tape %1 x%2").arg(a.m_strTapeTechnology).arg(a.m_nNumTape),
                       QStringLiteral("raid %1").arg(a.m_nRaidLevel),
                       QStringLiteral("drive %1").arg(a.m_strDriveSize),
                       QStringLiteral("controller %1").arg(a.m_strDiskController),
                       QStringLiteral("placement %1").arg(a.m_nDiskPlacement)};
    // One entry for each post office, so records with a different number of them differ in list
    // length too. The three strings go into a single arg() call, because chained calls would treat
    // a "%2" inside a path as a placeholder.
    for (const CAnswers::PostOffice& po : a.m_postOffices)
        fields << QStringLiteral("post office %1 %2 %3").arg(po.m_strLocation, po.m_strName, po.m_strPasswordFile);
    return fields;
}

const QByteArray OfflineHead = "[Interview]\nMethod = Offline interview\n[Offline Interview]\n"
                               "Total Post Office = 3\nTotal Storage (MB) = 2048\nTotal Users = 150\n";

}

// Qt Test calls the private slots by itself, and a slot ending in _data supplies the rows for the
// slot of the same name without the ending. Helpers such as Write must stay outside the slots
// section, or they would be offered to the test runner.
class TestAnswersFile : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test function and again for each data row, so rows do not share a TestHome.
    void init() { m_home = std::make_unique<TestHome>(); }
    // Destroys the TestHome before the next init() builds one. With the assignment in init()
    // alone, the new object would be constructed while the old one still existed.
    void cleanup() { m_home.reset(); }

    void readsTheShippedExample();
    void readsTheFileAsAnEditorSavesIt_data();
    void readsTheFileAsAnEditorSavesIt();
    void untouchedPagesKeepTheirDefaults();
    void wordsOfThePagesAndTheReport_data();
    void wordsOfThePagesAndTheReport();
    void faultsNameTheirLineAndKey_data();
    void faultsNameTheirLineAndKey();
    void everyFaultIsReportedInLineOrder();
    void postOfficesNeedAutoDetect();
    void writtenAnswersReadBackTheSame();
    void applyStoresWhatTheDominoPageStores();
    void sessionRecordsGiveTheAnswersBack();
    void unreadableFileSaysWhy_data();
    void unreadableFileSaysWhy();

private:
    // Uses the same file name on each call, so a second call within a test replaces the earlier
    // content. The path is returned because the expected error messages begin with it.
    QString Write(const QByteArray& content)
    {
        const QString path = m_home->WorkDir() + QStringLiteral("/site.answers.ini");
        WriteFile(path, content);
        return path;
    }

    // Set only between init() and cleanup(); test code may use it without a null check.
    std::unique_ptr<TestHome> m_home;
};

void TestAnswersFile::readsTheShippedExample()
{
    CAnswers a;
    QStringList errors;
    QVERIFY(CAnswersFile::Read(TestHome::ShippedDataDir() + QStringLiteral("/offline.answers.ini"), a, errors));
    QCOMPARE(errors, QStringList());
    // The list has to match in full and in the order of Fields. It has no post office entry, so it
    // also checks that an offline file leaves m_postOffices empty. The 400 Domino users beside 150
    // mail users show that a number given in the file is kept and not replaced by the total.
    QCOMPARE(Fields(a), (QStringList{QStringLiteral("method 0"), QStringLiteral("totals 3 2048 150"),
                                     QStringLiteral("domino users 400"), QStringLiteral("mailbox 30 additional 5"),
                                     QStringLiteral("availability 1"), QStringLiteral("form 22U"),
                                     QStringLiteral("tape DLT35 x1"), QStringLiteral("raid 5"),
                                     QStringLiteral("drive 9-10K"), QStringLiteral("controller All"),
                                     QStringLiteral("placement 1")}));
}

// Editors on other systems start the file with a byte order mark and end its lines with CR LF.
void TestAnswersFile::readsTheFileAsAnEditorSavesIt_data()
{
    // The bytes put before the text, and whether its line ends are changed. There is no row with
    // neither, because the unchanged file is what the test compares against.
    QTest::addColumn<QByteArray>("start");
    QTest::addColumn<bool>("crlf");
    QTest::newRow("CR LF") << QByteArray() << true;
    QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBF") << false;
    QTest::newRow("byte order mark and CR LF") << QByteArray("\xEF\xBB\xBF") << true;
}

void TestAnswersFile::readsTheFileAsAnEditorSavesIt()
{
    QFETCH(QByteArray, start);
    QFETCH(bool, crlf);
    const QString shipped = TestHome::ShippedDataDir() + QStringLiteral("/offline.answers.ini");
    CAnswers expected;
    QStringList errors;
    // The unchanged example is the reference, so this test needs no edit when the values in the
    // example change.
    QVERIFY(CAnswersFile::Read(shipped, expected, errors));
    QByteArray text = ReadAll(shipped);
    if (crlf)
        text.replace("\n", "\r\n");
    // The mark before a comment line, as the example starts, and before its first section.
    for (const QByteArray& body : {text, text.mid(text.indexOf("[Interview]"))}) {
        // A new record for each body, so values from the first read cannot make the second
        // comparison pass.
        CAnswers a;
        // The second body is cut to begin at [Interview], which puts the mark directly before the
        // bracket. If the mark were kept as part of that line, the header would not be recognised
        // and Method would have no section.
        QVERIFY2(CAnswersFile::Read(Write(start + body), a, errors), qPrintable(errors.join(QLatin1Char('\n'))));
        QCOMPARE(Fields(a), Fields(expected));
    }
}

// Compares with a newly constructed CSizingInputs instead of literal values, so the defaults of
// the record have to follow those of the wizard's inputs.
void TestAnswersFile::untouchedPagesKeepTheirDefaults()
{
    CAnswers a;
    QStringList errors;
    QVERIFY(CAnswersFile::Read(Write(OfflineHead), a, errors));
    const CSizingInputs fresh(0, 0.0);
    // Unset, not zero: ApplyTo presets the Domino users from the mail users when the file gives no
    // number.
    QVERIFY(!a.m_nDominoUsers);
    QCOMPARE(a.m_nStoragePerUser, fresh.m_nStoragePerUser);
    QCOMPARE(a.m_nAdditionalStorage, fresh.m_nAdditionalStorage);
    QCOMPARE(a.m_nAvailability, fresh.m_nAvailability);
    QCOMPARE(a.m_strFormFactor, fresh.m_strFormFactor);
    QCOMPARE(a.m_strTapeTechnology, fresh.m_strTapeTechnology);
    QCOMPARE(a.m_nNumTape, fresh.m_nNumTape);
    QCOMPARE(a.m_nRaidLevel, fresh.m_nRaidLevel);
    QCOMPARE(a.m_strDriveSize, fresh.m_strDriveSize);
    QCOMPARE(a.m_strDiskController, fresh.m_strDiskController);
    QCOMPARE(a.m_nDiskPlacement, fresh.m_nDiskPlacement);
}

void TestAnswersFile::wordsOfThePagesAndTheReport_data()
{
    // Text appended to OfflineHead, and the one entry of Fields it has to produce.
    QTest::addColumn<QByteArray>("lines");
    QTest::addColumn<QString>("field");
    QTest::newRow("business critical") << QByteArray("[Availability]\nAvailability = Business Critical\n")
                                       << QStringLiteral("availability 1");
    // Section, key and value are all in lower case and there are no spaces around the equals sign;
    // none of this may matter to the reader.
    QTest::newRow("7X24 in lower case") << QByteArray("[availability]\navailability=7x24\n")
                                        << QStringLiteral("availability 2");
    QTest::newRow("rack of the page") << QByteArray("[Server Preference]\nForm Factor = Rack-36U\n")
                                      << QStringLiteral("form 36U");
    // The same setting is accepted with and without the "Rack-" of the page, and the record holds
    // the short form: "Rack-36U" gives 36U and "42U" gives 42U.
    QTest::newRow("rack of the report") << QByteArray("[Server Preference]\nForm Factor = 42U\n")
                                        << QStringLiteral("form 42U");
    QTest::newRow("raid of the report") << QByteArray("[Server Preference]\nRAID Level = RAID 5\n")
                                        << QStringLiteral("raid 5");
    QTest::newRow("raid of the page") << QByteArray("[Server Preference]\nRAID Level = RAID1 - Disk Mirroring\n")
                                      << QStringLiteral("raid 1");
    // Only the technology is given, so x0 is the default quantity. The next row gives only the
    // quantity and expects the default DLT35. A change to either default needs these rows changed
    // as well.
    QTest::newRow("tape") << QByteArray("[Server Preference]\nTape Technology = SLR 35/70 GB\n")
                          << QStringLiteral("tape SLR x0");
    QTest::newRow("tape quantity 7") << QByteArray("[Server Preference]\nTape Quantity = 7\n")
                                     << QStringLiteral("tape DLT35 x7");
    QTest::newRow("drive") << QByteArray("[Disk Storage]\nDrive = 18GB 7200 RPM\n") << QStringLiteral("drive 18-7200");
    QTest::newRow("controller") << QByteArray("[Disk Storage]\nController = ZORVA Array\n")
                                << QStringLiteral("controller ZORVA");
    QTest::newRow("placement") << QByteArray("[Disk Storage]\nPlacement = Do not use internal drive bays\n")
                               << QStringLiteral("placement 0");
    // Both values are the highest allowed, 100 MB and 6000 GB, and must still be accepted.
    QTest::newRow("mailbox bounds") << QByteArray("[Domino Install]\nMailbox Size (MB) = 100\nAdditional Storage (GB) = 6000\n")
                                    << QStringLiteral("mailbox 100 additional 6000");
    // The upper limit itself; 10001 is refused in the fault rows below.
    QTest::newRow("domino users") << QByteArray("[Domino Install]\nDomino Users = 10000\n")
                                  << QStringLiteral("domino users 10000");
}

void TestAnswersFile::wordsOfThePagesAndTheReport()
{
    QFETCH(QByteArray, lines);
    QFETCH(QString, field);
    CAnswers a;
    QStringList errors;
    QVERIFY2(CAnswersFile::Read(Write(OfflineHead + lines), a, errors), qPrintable(errors.join('\n')));
    // QStringList::contains compares whole entries, so "raid 1" would not be satisfied by a longer
    // entry that starts the same way.
    QVERIFY2(Fields(a).contains(field), qPrintable(Fields(a).join('\n')));
}

void TestAnswersFile::faultsNameTheirLineAndKey_data()
{
    // The expected error begins at the colon after the path, since the path is known only once the
    // test has written the file.
    QTest::addColumn<QByteArray>("lines");
    QTest::addColumn<QString>("error");
    // OfflineHead holds lines 1 to 6.
    QTest::newRow("misspelt key") << QByteArray("[Domino Install]\nMailbox Size = 30\n")
                                  << QStringLiteral(":8: Mailbox Size: unknown key in [Domino Install]; the keys there "
                                                    "are Domino Users, Mailbox Size (MB), Additional Storage (GB)");
    QTest::newRow("mailbox too large") << QByteArray("[Domino Install]\nMailbox Size (MB) = 150\n")
                                       << QStringLiteral(":8: Mailbox Size (MB): Please enter an integer between 2 "
                                                         "and 100 for Mailbox Size");
    QTest::newRow("mailbox too small") << QByteArray("[Domino Install]\nMailbox Size (MB) = 1\n")
                                       << QStringLiteral(":8: Mailbox Size (MB): Please enter an integer between 2 "
                                                         "and 100 for Mailbox Size");
    // The value is a digit 4 followed by two capital letters O, so it is no integer at all and
    // gets the message without a range.
    QTest::newRow("users not a number") << QByteArray("[Domino Install]\nDomino Users = 4OO\n")
                                        << QStringLiteral(":8: Domino Users: Please enter an integer.");
    QTest::newRow("users out of range") << QByteArray("[Domino Install]\nDomino Users = 10001\n")
                                        << QStringLiteral(":8: Domino Users: Please enter an integer between 1 and 10000.");
    // A minus sign still makes an integer, so the answer is the range message and not the one for
    // text that is no number.
    QTest::newRow("additional out of range") << QByteArray("[Domino Install]\nAdditional Storage (GB) = -1\n")
                                             << QStringLiteral(":8: Additional Storage (GB): Please enter an integer "
                                                               "between 0 and 6000.");
    QTest::newRow("tape quantity") << QByteArray("[Server Preference]\nTape Quantity = 8\n")
                                   << QStringLiteral(":8: Tape Quantity: Please enter an integer between 0 and 7.");
    QTest::newRow("unknown word") << QByteArray("[Availability]\nAvailability = Gold\n")
                                  << QStringLiteral(":8: Availability: \"Gold\" is not one of: Standard, Business "
                                                    "Critical, 7X24");
    QTest::newRow("raid level 3") << QByteArray("[Server Preference]\nRAID Level = RAID 3\n")
                                  << QStringLiteral(":8: RAID Level: \"RAID 3\" is not one of: RAID 0, RAID 1, RAID 5");
    QTest::newRow("twice") << QByteArray("[Disk Storage]\nDrive = 4GB 10K RPM\nDrive = 9GB 10K RPM\n")
                           << QStringLiteral(":9: Drive: given twice (first on line 8)");
    QTest::newRow("unknown section") << QByteArray("[Disks]\nDrive = 4GB 10K RPM\n")
                                     << QStringLiteral(":7: [Disks]: unknown section; the sections are [Interview], "
                                                       "[Offline Interview], [Post Office 1], [Domino Install], "
                                                       "[Availability], [Server Preference] and [Disk Storage]");
    // Without an equals sign there is no key to name, so the whole line takes its place in the
    // message.
    QTest::newRow("line without =") << QByteArray("[Disk Storage]\nDrive 4GB 10K RPM\n")
                                    << QStringLiteral(":8: Drive 4GB 10K RPM: is not a \"key = value\" line");
    // Zero is refused like any number out of range. It does not mean "preset"; leaving the key out
    // does.
    QTest::newRow("no users") << QByteArray("[Domino Install]\nDomino Users = 0\n")
                              << QStringLiteral(":8: Domino Users: Please enter an integer between 1 and 10000.");
    // The usual unknown key message with advice added. The value "secret" must not show up in it.
    QTest::newRow("password in the file")
        << QByteArray("[Domino Install]\nPassword = secret\n")
        << QStringLiteral(":8: Password: unknown key in [Domino Install]; the keys there are Domino Users, Mailbox "
                          "Size (MB), Additional Storage (GB); passwords are never kept in the answers file: name a "
                          "Password File, or give the password on standard input");
    // Control characters from the file reach the terminal only as visible escapes.
    QTest::newRow("window title in a value") << QByteArray("[Server Preference]\nForm Factor = \x1b]0;owned\x07\n")
                                             << QStringLiteral(":8: Form Factor: \"\\x1b]0;owned\\x07\" is not one of: "
                                                               "Tower, Rack-22U, Rack-36U, Rack-42U");
    QTest::newRow("screen cleared by a key") << QByteArray("[Server Preference]\n\x1b[2J = 1\n")
                                             << QStringLiteral(":8: \\x1b[2J: unknown key in [Server Preference]; the "
                                                               "keys there are Form Factor, Tape Technology, Tape "
                                                               "Quantity, RAID Level");
    // The bytes C2 9B are the UTF-8 form of one character, U+009B, so the message shows the single
    // escape \x9b and not two.
    QTest::newRow("DEL and a C1 code in a section") << QByteArray("[Disk\x7f\xc2\x9b]\n")
                                                    << QStringLiteral(":7: [Disk\\x7f\\x9b]: unknown section; the "
                                                                      "sections are [Interview], [Offline Interview], "
                                                                      "[Post Office 1], [Domino Install], "
                                                                      "[Availability], [Server Preference] and [Disk "
                                                                      "Storage]");
}

void TestAnswersFile::faultsNameTheirLineAndKey()
{
    QFETCH(QByteArray, lines);
    QFETCH(QString, error);
    CAnswers a;
    QStringList errors;
    const QString path = Write(OfflineHead + lines);
    QVERIFY(!CAnswersFile::Read(path, a, errors));
    // Compares the whole list, so a row fails when its fault causes a second message, even if the
    // expected one is present.
    QCOMPARE(errors, QStringList{path + error});
}

void TestAnswersFile::everyFaultIsReportedInLineOrder()
{
    CAnswers a;
    QStringList errors;
    const QString path = Write("; a comment\n"
                               "Method = Offline interview\n"
                               "[Offline Interview]\n"
                               "Total Post Office = 0\n"
                               "Total Storage (MB) = 100001\n"
                               "[Server Preference]\n"
                               "Form Factor = Rack-24U\n");
    QVERIFY(!CAnswersFile::Read(path, a, errors));
    QCOMPARE(errors, (QStringList{
                         path + QStringLiteral(":2: Method: stands before the first [section]"),
                         path + QStringLiteral(":4: Total Post Office: Please enter an integer between 1 and 10000."),
                         path + QStringLiteral(":5: Total Storage (MB): Please enter an integer between 1 and 100000."),
                         path + QStringLiteral(":7: Form Factor: \"Rack-24U\" is not one of: Tower, Rack-22U, "
                                               "Rack-36U, Rack-42U"),
                         path + QStringLiteral(": Method: missing; set it in [Interview] to Auto detect, Offline interview"),
                     }));
}

void TestAnswersFile::postOfficesNeedAutoDetect()
{
    // The directory and the password file must exist before the read, because Read checks both, as
    // the second half of this test shows.
    QDir(m_home->WorkDir()).mkpath(QStringLiteral("po/main"));
    WriteFile(m_home->WorkDir() + QStringLiteral("/main.password"), "secret\n");
    CAnswers a;
    QStringList errors;
    // Both post offices name the same directory, which is accepted. The second has no password
    // file, which is no error and leaves an empty string.
    QVERIFY(CAnswersFile::Read(Write("[Interview]\nMethod = Auto detect\n"
                                     "[Post Office 1]\nLocation = po/main\nName = MAIN\nPassword File = main.password\n"
                                     "[Post Office 2]\nLocation = po/main\nName = SECOND\n"),
                               a, errors));
    QCOMPARE(a.m_bAutoDetect, 1);
    QCOMPARE(a.m_postOffices.size(), 2);
    // Relative paths are taken from the answers file's directory.
    QCOMPARE(a.m_postOffices.at(0).m_strLocation, m_home->WorkDir() + QStringLiteral("/po/main"));
    QCOMPARE(a.m_postOffices.at(0).m_strName, QStringLiteral("MAIN"));
    QCOMPARE(a.m_postOffices.at(0).m_strPasswordFile, m_home->WorkDir() + QStringLiteral("/main.password"));
    QCOMPARE(a.m_postOffices.at(1).m_strPasswordFile, QString());

    const QString path = Write("[Interview]\nMethod = Auto detect\n"
                               "[Post Office]\nLocation = nowhere\nPassword File = none\n"
                               "[Offline Interview]\nTotal Users = 5\n");
    QVERIFY(!CAnswersFile::Read(path, a, errors));
    QCOMPARE(errors, (QStringList{
                         path + QStringLiteral(":3: Name: missing in this post office"),
                         path + QStringLiteral(":4: Location: %1/nowhere is not a directory").arg(m_home->WorkDir()),
                         path + QStringLiteral(":5: Password File: %1/none cannot be read").arg(m_home->WorkDir()),
                         path + QStringLiteral(":6: [Offline Interview]: is only read with Method = Offline interview"),
                     }));

    // The reverse case: a post office in an offline file. The errors list still holds the four
    // messages from before, so a size of 1 also checks that Read starts the list afresh.
    QVERIFY(!CAnswersFile::Read(Write(OfflineHead + "[Post Office 1]\nLocation = po/main\nName = MAIN\n"), a, errors));
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors.first().endsWith(QStringLiteral(":7: [Post Office 1]: is only read with Method = Auto detect")),
             qPrintable(errors.first()));
}

void TestAnswersFile::writtenAnswersReadBackTheSame()
{
    // The method is left as constructed, which is the offline one, so the three totals belong in
    // the file. The tape values differ from the defaults DLT35 and 0; a line lost in writing would
    // show up as a default after reading.
    CAnswers written;
    written.m_nPostOffices = 2;
    written.m_nStorageMB = 777;
    written.m_nUsers = 99;
    written.m_nDominoUsers = 1234;
    written.m_nStoragePerUser = 55;
    written.m_nAdditionalStorage = 12;
    written.m_nAvailability = 2;
    written.m_strFormFactor = QStringLiteral("42U");
    written.m_strTapeTechnology = QStringLiteral("DAT4");
    written.m_nNumTape = 7;
    written.m_nRaidLevel = 1;
    written.m_strDriveSize = QStringLiteral("18-10K");
    written.m_strDiskController = QStringLiteral("Fibre");
    written.m_nDiskPlacement = 0;
    const QString path = m_home->WorkDir() + QStringLiteral("/written.answers.ini");
    // The result of Write tests false on success, the opposite of Read.
    QVERIFY(!CAnswersFile::Write(path, written));
    const QByteArray text = ReadAll(path);
    // The words of the pages and the report, not the codes.
    QVERIFY(text.contains("Availability = 7X24\n"));
    // The record holds 42U, 1 and Fibre; the file must hold the wording that a person would type.
    // The line break in each search text makes sure that nothing follows the value.
    QVERIFY(text.contains("Form Factor = Rack-42U\n"));
    QVERIFY(text.contains("RAID Level = RAID 1\n"));
    QVERIFY(text.contains("Controller = Fibre Channel\n"));

    CAnswers read;
    QStringList errors;
    QVERIFY2(CAnswersFile::Read(path, read, errors), qPrintable(errors.join('\n')));
    QCOMPARE(Fields(read), Fields(written));

    // Post offices: location, name and a password file, never a password.
    QDir(m_home->WorkDir()).mkpath(QStringLiteral("po"));
    WriteFile(m_home->WorkDir() + QStringLiteral("/pw"), "secret\n");
    written.m_bAutoDetect = 1;
    // A file for auto detection does not carry the offline totals, so they read back as 0. Left at
    // 2, 777 and 99 they would make the comparison below fail.
    written.m_nPostOffices = written.m_nStorageMB = written.m_nUsers = 0;
    // One entry without and one with a password file. The paths start at the work directory
    // because Read returns them resolved; a relative path would not compare equal after the round
    // trip.
    written.m_postOffices = {{m_home->WorkDir() + QStringLiteral("/po"), QStringLiteral("MAIN"), {}},
                             {m_home->WorkDir() + QStringLiteral("/po"), QStringLiteral("OTHER"),
                              m_home->WorkDir() + QStringLiteral("/pw")}};
    QVERIFY(!CAnswersFile::Write(path, written));
    // The file may name the password file but must not copy what is in it.
    QVERIFY(!ReadAll(path).contains("secret"));
    // Reads into the record filled by the first round, so the old totals and other values must be
    // replaced, not merged.
    QVERIFY2(CAnswersFile::Read(path, read, errors), qPrintable(errors.join('\n')));
    QCOMPARE(Fields(read), Fields(written));
}

void TestAnswersFile::applyStoresWhatTheDominoPageStores()
{
    CAnswers a;
    a.m_nPostOffices = 1;
    a.m_nStorageMB = 1024;
    a.m_nUsers = 500;
    CSizingInputs inputs(0, 0.0);
    // Cleared first, so that the 1 checked below can only come from ApplyTo.
    inputs.m_bChanged = 0;
    CPostOfficeTotals totals;
    a.ApplyTo(inputs, totals);
    QCOMPARE(totals.m_nUsers, 500);
    // QCOMPARE wants both sides of the same type, hence the f suffix for the float member.
    QCOMPARE(totals.m_fStorageMB, 1024.0f);
    QCOMPARE(totals.m_nPostOffices, 1);
    // The Domino users are preset from the cc:Mail users, as the wizard's Next does.
    QCOMPARE(inputs.m_nDominoUsers, 500);
    QCOMPARE(inputs.m_dTotalStorage, 15.9654375);
    // Both memory figures in this test fit 88 + users / 2: 88 + 250 = 338 for 500 users, and 88 +
    // 5000 = 5088 for 10000.
    QCOMPARE(inputs.m_nMemoryMB, 338);
    QCOMPARE(inputs.m_bChanged, 1);

    // A number set in the answers takes precedence over the preset from the 500 mail users. The
    // same inputs are used again, so a second ApplyTo must overwrite the results of the first.
    a.m_nDominoUsers = 10000;
    a.ApplyTo(inputs, totals);
    QCOMPARE(inputs.m_nDominoUsers, 10000);
    QCOMPARE(inputs.m_nMemoryMB, 5088);
}

void TestAnswersFile::sessionRecordsGiveTheAnswersBack()
{
    CAnswers a;
    QStringList errors;
    QVERIFY(CAnswersFile::Read(TestHome::ShippedDataDir() + QStringLiteral("/offline.answers.ini"), a, errors));
    CSizingInputs inputs(0, 0.0);
    CPostOfficeTotals totals;
    a.ApplyTo(inputs, totals);
    // The example is an offline file, so the record rebuilt from the session must show method 0
    // and no post offices; hence the 0 and the empty selection.
    QCOMPARE(Fields(CAnswers::FromSession(inputs, totals, 0, CPostOfficeSelection())), Fields(a));
}

void TestAnswersFile::unreadableFileSaysWhy_data()
{
    // The kind tells the test what to create at the path; the reason is the text expected after
    // "cannot be read: ".
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    // 1048577 is 1048576 + 1, one byte over the limit, and the message repeats that size.
    QTest::newRow("over 1 MiB") << QStringLiteral("large")
                                << QStringLiteral("it is larger than 1 MiB (1048577 bytes); an answers file is a few "
                                                  "hundred bytes");
    QTest::newRow("a directory") << QStringLiteral("directory") << QStringLiteral("it is not a regular file");
}

void TestAnswersFile::unreadableFileSaysWhy()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    const QString path = m_home->WorkDir() + QStringLiteral("/site.answers.ini");
    // The large file is OfflineHead padded with semicolons. As OfflineHead ends with a line break,
    // the padding forms a single comment line, so the size is the only reason to refuse the file.
    if (kind == QLatin1String("directory"))
        QVERIFY(QDir().mkpath(path));
    else
        WriteFile(path, OfflineHead + QByteArray(1048577 - OfflineHead.size(), ';'));
    CAnswers a;
    QStringList errors;
    QVERIFY(!CAnswersFile::Read(path, a, errors));
    // The fault concerns the file as a whole, so no line number follows the path, and no other
    // message may be added.
    QCOMPARE(errors, QStringList{path + QStringLiteral(": cannot be read: ") + reason});
}

// The class with Q_OBJECT is declared in this .cpp, so the moc output has to be included after it;
// without that its meta-object code would be missing when linking.
SIZER_TEST_CLASS(TestAnswersFile)
#include "TestAnswersFile.moc"
