/*
 * Puts the settings files through conditions that could damage them: a full disk, links, odd
 * bytes, paths that are no regular file, and leftovers of interrupted writes. Each test gets its
 * own TestHome and works in the folder named by CPrivateProfile::DefaultPath(). A test first lays
 * down a known state, then writes through CPrivateProfile, RegistryStore or theApp, and last looks
 * at the disk itself, mostly at raw bytes and folder listings. Tests of the program start call
 * InitInstance and judge it by the files and message boxes it leaves behind.
 */
#include "ScriptedMessageBoxes.h"
#include "SmallFilesystem.h"
#include "TestHome.h"
#include "TestClassRegistry.h"
#include "settings/SizerProfile.h"

#include "BuildSettings.h"
#include "session/CSizerApp.h"
#include "settings/CPrivateProfile.h"
#include "settings/RegistryStore.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsGlobals.h"
#include "session/Session.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString Vendor = SizerProfile::VendorSection;

// Gives an empty array for a missing or unreadable file as well as for an empty one, so comparing
// two results proves something only when the file is known to hold data.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failed check in here marks the test as failed but by default returns from this helper only, so
// the calling test runs on. The folder is made first because QFile does not create missing
// folders.
void WriteFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

QString SettingsDir()
{
    return QFileInfo(CPrivateProfile::DefaultPath()).absolutePath();
}

}

// What keeps the settings files whole: full disks, crashes, files the program does not fully understand.
class TestSettingsSafety : public QObject {
    Q_OBJECT

private slots:
    void init() { m_home = std::make_unique<TestHome>(); }
    // theApp and the session outlive a single test, so what InitInstance set up is undone here,
    // while the home folder still exists.
    void cleanup()
    {
        theApp.SetShell(nullptr);
        ResetSession();
        m_home.reset();
    }

    void fullDiskKeepsTheOldFiles()
    {
        // Mounted before the first write, so that the old files and the failed new ones share the
        // same small disk.
        SmallFilesystem disk(SettingsDir());
        if (!disk.Mounted())
            QSKIP("needs root to mount a small tmpfs");
        CPrivateProfile profile(CPrivateProfile::DefaultPath());
        // Both files must hold something before the disk fills up. Otherwise the byte comparisons
        // at the end would compare nothing with nothing.
        QVERIFY(profile.WriteString(Vendor, SizerProfile::VendorNameKey, QStringLiteral("Acme")));
        RegistryStore store;
        store.SetValue(QStringLiteral("HKEY_CURRENT_USER\\Software\\Kept"), {QStringLiteral("A"), REG_DWORD, QByteArray(4, '\1')});
        QCOMPARE(store.Save(RegistryStore::DefaultPath()), ERROR_SUCCESS);
        const QByteArray oldProfile = ReadAll(profile.Path());
        const QByteArray oldStore = ReadAll(RegistryStore::DefaultPath());
        QVERIFY(disk.Fill());

        // 20000 characters are far more than the short values stored so far, so the new content
        // cannot fit into the space of the old.
        const QString big(20000, QLatin1Char('x'));
        QVERIFY(!profile.WriteString(Vendor, SizerProfile::VendorURLKey, big));
        QVERIFY(!theApp.WriteVendorSettings(big, big, big, big, big));
        // Setting the value is not what fails: the store object takes it, and the error comes from
        // Save, as a registry error code instead of a bool.
        store.SetValue(QStringLiteral("HKEY_CURRENT_USER\\Software\\Kept"), {QStringLiteral("B"), REG_SZ, big.toUtf8()});
        QCOMPARE(store.Save(RegistryStore::DefaultPath()), ERROR_REGISTRY_IO_FAILED);

        QCOMPARE(ReadAll(profile.Path()), oldProfile);
        QCOMPARE(ReadAll(RegistryStore::DefaultPath()), oldStore);
        // Nothing but the two files and the filler: the failed writes left no temporary file.
        QCOMPARE(QDir(SettingsDir()).entryList(QDir::Files | QDir::Hidden),
                 QStringList({"filler", "registry.reg", "tessaline-sizer.ini"}));
    }

    void fullDiskAtTheFirstStartIsReported()
    {
        m_home->CopyShippedData();
        SmallFilesystem disk(SettingsDir());
        if (!disk.Mounted())
            QSKIP("needs root to mount a small tmpfs");
        // No profile exists yet, so the very first write, that of the defaults, is the one that
        // meets the full disk.
        QVERIFY(disk.Fill());
        // The expected text is registered before InitInstance, because the box appears during that
        // call.
        ScriptedMessageBoxes boxes;
        boxes.Expect(QStringLiteral("The vendor defaults cannot be saved: %1 cannot be written: No space left on "
                                    "device\n\nThe program goes on without them and tries again at the next start.")
                         .arg(CPrivateProfile::DefaultPath()));
        // The result says nothing about the failed write: InitInstance returns false in the
        // undisturbed starts below too. The scripted box and the folder listing carry the check.
        QVERIFY(!theApp.InitInstance());
        VERIFY_MESSAGE_BOXES(boxes);
        QCOMPARE(QDir(SettingsDir()).entryList(QDir::Files | QDir::Hidden), QStringList{"filler"});
    }

    void replacementKeepsModeAndOwner()
    {
        const QString path = CPrivateProfile::DefaultPath();
        WriteFile(path, "[Vendor]\nVendor Name=Acme\n");
        // A replacement made as a new file would get its mode from the process defaults, often
        // 0644. 0640 differs from that, so a lost mode shows.
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 0640) == 0);
        // Only root may give a file to another owner, so for other users the test checks the mode
        // alone.
        const bool root = ::geteuid() == 0;
        if (root)
            QVERIFY(::chown(QFile::encodeName(path).constData(), 12345, 23456) == 0);
        QVERIFY(CPrivateProfile(path).WriteString(Vendor, SizerProfile::VendorURLKey, QStringLiteral("x.example")));
        struct stat after {};
        QVERIFY(::stat(QFile::encodeName(path).constData(), &after) == 0);
        // The mask drops the file type bits from st_mode: 0100640 for a regular file becomes 0640.
        QCOMPARE(after.st_mode & 07777, 0640u);
        if (root) {
            QCOMPARE(after.st_uid, uid_t(12345));
            QCOMPARE(after.st_gid, gid_t(23456));
        }
    }

    void replacementThroughALinkReplacesItsTarget()
    {
        // Settings kept elsewhere, in a folder of dotfiles say, and linked into place.
        const QString target = m_home->WorkDir() + QStringLiteral("/dotfiles/tessaline-sizer.ini");
        WriteFile(target, "[Vendor]\nVendor Name=Acme\n");
        QVERIFY(::chmod(QFile::encodeName(target).constData(), 0600) == 0);
        const QString path = CPrivateProfile::DefaultPath();
        QDir().mkpath(SettingsDir());
        // The first argument is the existing file, the second the link to create. Renaming a new
        // file onto the link would turn the link into a plain file and leave the target with its
        // old content.
        QVERIFY(QFile::link(target, path));
        QVERIFY(CPrivateProfile(path).WriteString(Vendor, SizerProfile::VendorURLKey, QStringLiteral("x.example")));
        QCOMPARE(QFileInfo(path).symLinkTarget(), target);
        QCOMPARE(ReadAll(target), QByteArray("[Vendor]\nVendor Name=Acme\nVendor URL=x.example\n"));
        struct stat after {};
        QVERIFY(::stat(QFile::encodeName(target).constData(), &after) == 0);
        QCOMPARE(after.st_mode & 07777, 0600u);
        QCOMPARE(QDir(SettingsDir()).entryList(QDir::Files | QDir::Hidden | QDir::System),
                 QStringList {"tessaline-sizer.ini"});
    }

    void writeKeepsWhatItDoesNotUnderstand()
    {
        const QString path = CPrivateProfile::DefaultPath();
        // Collects what a rewrite could lose: a CRLF ending, a line without an equals sign, an
        // indented comment, a NUL inside a line and bytes that are not UTF-8.
        static const char text[] = "# a comment\r\nno equals sign here\n[Vendor]\nVendor Name=Old\n  ; indented\n"
                                   "odd\0line\n[Other]\nKey=after the NUL\n\xff\xfe not UTF-8\n";
        // The size is given because a plain C string would end at the NUL in the middle. The 1
        // taken off is the terminating NUL of the literal.
        const QByteArray foreign(text, sizeof(text) - 1);
        WriteFile(path, foreign);
        CPrivateProfile profile(path);
        QCOMPARE(profile.GetString(QStringLiteral("Other"), QStringLiteral("Key")), QStringLiteral("after the NUL"));
        QVERIFY(profile.WriteString(Vendor, SizerProfile::VendorNameKey, QStringLiteral("New")));
        QVERIFY(profile.WriteString(Vendor, SizerProfile::VendorURLKey, QStringLiteral("new.example")));
        QByteArray expected = foreign;
        expected.replace("Vendor Name=Old\n", "Vendor Name=New\n");
        // A changed key stays on its line, while a new key goes behind the last line of its
        // section, here ahead of [Other]. The lengths count the NUL: 9 bytes for the odd line, and
        // 9 + 23 = 32 with the added key.
        expected.replace(QByteArray("odd\0line\n", 9), QByteArray("odd\0line\nVendor URL=new.example\n", 32));
        QCOMPARE(ReadAll(path), expected);
        QCOMPARE(profile.GetString(QStringLiteral("Other"), QStringLiteral("Key")), QStringLiteral("after the NUL"));
    }

    void valuesAreStoredAsGiven_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("written");
        QTest::newRow("blanks at both ends") << " Acme  Ltd " << true;
        QTest::newRow("equals and semicolon") << "a=b; c" << true;
        // The file keeps one key per line, so a line break inside a value would start a line of
        // its own. Such values are refused as a whole, not shortened.
        QTest::newRow("line feed") << "Acme\nTimeout=1" << false;
        QTest::newRow("carriage return") << "Acme\r[Configurator]" << false;
        QTest::newRow("NUL") << QStringLiteral("Acme") + QChar(0) + QStringLiteral("x") << false;
    }
    void valuesAreStoredAsGiven()
    {
        QFETCH(QString, value);
        QFETCH(bool, written);
        CPrivateProfile profile(CPrivateProfile::DefaultPath());
        // Gives a refused write something to preserve: both the value read back and the file's
        // bytes must still be those of "Before".
        QVERIFY(profile.WriteString(Vendor, SizerProfile::VendorNameKey, QStringLiteral("Before")));
        const QByteArray before = ReadAll(profile.Path());
        QCOMPARE(profile.WriteString(Vendor, SizerProfile::VendorNameKey, value), written);
        QCOMPARE(profile.GetString(Vendor, SizerProfile::VendorNameKey), written ? value : QStringLiteral("Before"));
        if (!written)
            QCOMPARE(ReadAll(profile.Path()), before);
        QVERIFY(!profile.HasKey(SizerProfile::ConfiguratorSection, SizerProfile::TimeoutKey));
    }

    void unreadableProfileIsNeverReplaced_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("directory") << "directory";
        QTest::newRow("too large") << "too large";
        QTest::newRow("fifo") << "fifo";
    }
    void unreadableProfileIsNeverReplaced()
    {
        QFETCH(QString, kind);
        const QString path = CPrivateProfile::DefaultPath();
        QDir().mkpath(SettingsDir());
        // Opening a FIFO for reading normally blocks until a writer appears, so code that just
        // opened the path would hang in that row. The large file exceeds MaxBytes by the 25 bytes
        // of its first two lines.
        if (kind == QLatin1String("directory"))
            QVERIFY(QDir().mkpath(path));
        else if (kind == QLatin1String("fifo"))
            QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
        else
            WriteFile(path, "[Vendor]\nVendor Name=Big\n" + QByteArray(SettingsFile::MaxBytes, ';'));
        const QFileInfo before(path);
        CPrivateProfile profile(path);
        QVERIFY(profile.Problem().contains(path));
        // The large file does hold a vendor name near its start. An empty result shows that a
        // profile over the limit is rejected whole, not read in part.
        QCOMPARE(profile.GetString(Vendor, SizerProfile::VendorNameKey), QString());
        QVERIFY(!profile.WriteString(Vendor, SizerProfile::VendorNameKey, QStringLiteral("x")));
        QCOMPARE(QFileInfo(path).size(), before.size());
        QCOMPARE(QFileInfo(path).isDir(), before.isDir());
    }

    void unusableProfileIsReportedAtStart()
    {
        m_home->CopyShippedData();
        // Creates a directory at the very path where the profile file belongs.
        QDir().mkpath(CPrivateProfile::DefaultPath());
        ScriptedMessageBoxes boxes;
        boxes.Expect(QStringLiteral("The settings cannot be read: %1 is not a regular file.\n\nThe program goes on "
                                    "without them, and changes to the vendor information are not kept.")
                         .arg(CPrivateProfile::DefaultPath()));
        QVERIFY(!theApp.InitInstance());
        QVERIFY(QFileInfo(CPrivateProfile::DefaultPath()).isDir());
    }

    void startFillsInWhatASeedingCutShortLeftOut()
    {
        m_home->CopyShippedData();
        // An earlier version wrote the defaults key by key, and was killed after the second.
        WriteFile(CPrivateProfile::DefaultPath(), "[Vendor]\nVendor Name=Orvane\nVendor eMail=kept@example.org\n");
        QVERIFY(!theApp.InitInstance());
        CPrivateProfile profile(CPrivateProfile::DefaultPath());
        QCOMPARE(profile.GetString(Vendor, SizerProfile::VendorEMailKey), QStringLiteral("kept@example.org"));
        QCOMPARE(profile.GetString(SizerProfile::ConfiguratorSection, SizerProfile::ConfiguratorURLKey),
                 QString::fromUtf8(BuildSettings::ConfiguratorURL));
        // The fax default is the telephone number; BuildSettings' telephone value serves both
        // keys.
        QCOMPARE(profile.GetString(Vendor, SizerProfile::VendorFaxKey),
                 QString::fromUtf8(BuildSettings::VendorTelephone));
        // Complete now: the next start writes nothing.
        const QByteArray healed = ReadAll(profile.Path());
        // Drops the state of the first start, so that the second InitInstance begins afresh on the
        // completed file.
        ResetSession();
        QVERIFY(!theApp.InitInstance());
        QCOMPARE(ReadAll(profile.Path()), healed);
    }

    void startRemovesStaleTemporaryFiles()
    {
        m_home->CopyShippedData();
        const QString dir = SettingsDir();
        // Beyond any process id the kernel hands out: a writer that is gone.
        const QString dead = QStringLiteral("/.tessaline-sizer.ini.%1.tmp").arg(qint64(1) << 40);
        // The test's own process id belongs to a running process, so this file counts as still in
        // use and must stay.
        const QString alive = QStringLiteral("/.registry.reg.%1.tmp").arg(::getpid());
        // Names that only come close to those of temporaries stay.
        const QStringList others{".1.tmp", ".notes.12a.tmp", ".notes..tmp", "notes.txt", "registry.reg.Ab12C",
                                 "registry.reg.Ab12Cd7", "registry.reg.Ab-2Cd", "tessaline-sizer.ini.bak"};
        // Two forms of leftovers go: a dot name with the id of a process that is gone, and a
        // settings file name followed by six letters or digits. Ab12C has five, Ab12Cd7 has seven
        // and Ab-2Cd holds a dash, so those stay.
        for (const QString& name : QStringList{dead, alive, QStringLiteral("/tessaline-sizer.ini.Ab12Cd"),
                                               QStringLiteral("/registry.reg.x9Y8z7")})
            WriteFile(dir + name, "x");
        for (const QString& name : others)
            WriteFile(dir + QLatin1Char('/') + name, "x");
        QVERIFY(!theApp.InitInstance());
        // mid(1) takes off the leading slash. The profile itself is in the list because the start
        // creates it with the defaults.
        QStringList kept = others + QStringList{alive.mid(1), "tessaline-sizer.ini"};
        // Both lists are sorted the same way, since entryList orders names by rules of its own.
        kept.sort();
        QStringList found = QDir(dir).entryList(QDir::Files | QDir::Hidden);
        found.sort();
        QCOMPARE(found, kept);
    }

private:
    std::unique_ptr<TestHome> m_home;
};

SIZER_TEST_CLASS(TestSettingsSafety)
#include "TestSettingsSafety.moc"
