/*
 * Reads an answers file into a record and writes such a record back as text, both by the same
 * section names and word tables. Reading walks the profile's lines once: each section header picks
 * the list of keys allowed below it, and each key carries a function that checks its value and
 * stores it. Faults are gathered by line instead of ending the walk, and rules that span several
 * keys are checked after the last line, when the interview method is known. Writing puts out just
 * the sections that the chosen method allows, so that reading does not refuse them.
 */
#include "answers/CAnswersFile.h"

#include "answers/VisibleText.h"
#include "platform/FileOperations.h"
#include "platform/IntegerField.h"
#include "settings/CPrivateProfile.h"
#include "settings/SettingsFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <climits>
#include <functional>
#include <map>

namespace {

// Reading compares these names without regard to case; writing uses them as they stand here.
const QString InterviewSection = QStringLiteral("Interview");
const QString OfflineSection = QStringLiteral("Offline Interview");
const QString PostOfficeSection = QStringLiteral("Post Office"); // "Post Office", "Post Office 2", ...
const QString DominoSection = QStringLiteral("Domino Install");
const QString AvailabilitySection = QStringLiteral("Availability");
const QString PreferenceSection = QStringLiteral("Server Preference");
const QString DiskSection = QStringLiteral("Disk Storage");

// A word a user may write and the code it stands for; the first word of a
// code is the one written.
struct Word {
    QString word;
    QString code;
};
using Words = QList<Word>;

// The codes are the numbers of m_bAutoDetect as text; Check turns the chosen one back into an int.
const Words MethodWords{{QStringLiteral("Auto detect"), QStringLiteral("1")},
                        {QStringLiteral("Auto detect current cc:mail installation"), QStringLiteral("1")},
                        {QStringLiteral("Offline interview"), QStringLiteral("0")}};
const Words AvailabilityWords{{QStringLiteral("Standard"), QStringLiteral("0")},
                              {QStringLiteral("Business Critical"), QStringLiteral("1")},
                              {QStringLiteral("7X24"), QStringLiteral("2")}};
// Words that share a code must stand next to each other, as ListOfWords compares a code just with
// the one before it. The first of them is what WordOf writes, so "22U" in a file comes back as
// "Rack-22U".
const Words FormFactorWords{{QStringLiteral("Tower"), QStringLiteral("Tower")},
                            {QStringLiteral("Rack-22U"), QStringLiteral("22U")},
                            {QStringLiteral("22U"), QStringLiteral("22U")},
                            {QStringLiteral("Rack-36U"), QStringLiteral("36U")},
                            {QStringLiteral("36U"), QStringLiteral("36U")},
                            {QStringLiteral("Rack-42U"), QStringLiteral("42U")},
                            {QStringLiteral("42U"), QStringLiteral("42U")}};
const Words TapeWords{{QStringLiteral("DAT 12/24 GB"), QStringLiteral("DAT12")},
                      {QStringLiteral("DAT 4/8 GB"), QStringLiteral("DAT4")},
                      {QStringLiteral("DLT 20/40 GB"), QStringLiteral("DLT20")},
                      {QStringLiteral("DLT 35/70 GB"), QStringLiteral("DLT35")},
                      {QStringLiteral("SLR 35/70 GB"), QStringLiteral("SLR")}};
const Words RaidWords{{QStringLiteral("RAID 0"), QStringLiteral("0")},
                      {QStringLiteral("RAID0 - Disk Striping"), QStringLiteral("0")},
                      {QStringLiteral("RAID 1"), QStringLiteral("1")},
                      {QStringLiteral("RAID1 - Disk Mirroring"), QStringLiteral("1")},
                      {QStringLiteral("RAID 5"), QStringLiteral("5")},
                      {QStringLiteral("RAID5 - Disk Striping with Parity"), QStringLiteral("5")}};
const Words DriveWords{{QStringLiteral("4GB 7200 RPM"), QStringLiteral("4-7200")},
                       {QStringLiteral("4GB 10K RPM"), QStringLiteral("4-10K")},
                       {QStringLiteral("9GB 7200 RPM"), QStringLiteral("9-7200")},
                       {QStringLiteral("9GB 10K RPM"), QStringLiteral("9-10K")},
                       {QStringLiteral("18GB 7200 RPM"), QStringLiteral("18-7200")},
                       {QStringLiteral("18GB 10K RPM"), QStringLiteral("18-10K")}};
// The word and the code can differ altogether here: "SCSI" is stored as "All", and "All" itself is
// not accepted in a file.
const Words ControllerWords{{QStringLiteral("SCSI"), QStringLiteral("All")},
                            {QStringLiteral("ZORVA Array"), QStringLiteral("ZORVA")},
                            {QStringLiteral("Fibre Channel"), QStringLiteral("Fibre")}};
const Words PlacementWords{{QStringLiteral("Use internal drive bays first"), QStringLiteral("1")},
                           {QStringLiteral("Do not use internal drive bays"), QStringLiteral("0")}};

// The first match wins, which makes the order within a table matter. A code that no word stands
// for is returned unchanged.
QString WordOf(const Words& words, const QString& code)
{
    for (const Word& w : words) {
        if (w.code == code)
            return w.word;
    }
    return code;
}

// Names each code once, by its first word: RaidWords gives "RAID 0, RAID 1, RAID 5" and leaves the
// long forms out. The result goes into fault messages.
QString ListOfWords(const Words& words)
{
    QStringList list;
    QString lastCode;
    for (const Word& w : words) {
        if (w.code != lastCode)
            list << w.word;
        lastCode = w.code;
    }
    return list.join(QStringLiteral(", "));
}

// Values are read without the blanks around them: a path that ends in one is
// written with "/." after it, which names the same file or folder.
QString PathValue(const QString& path)
{
    return !path.isEmpty() && path.back().isSpace() ? path + QStringLiteral("/.") : path;
}

// Takes "Post Office" alone or followed by a blank and anything else, so "post office 2" matches
// and "Post Offices" does not. The size is compared first, which keeps at() from reading past the
// end of the bare name.
bool IsPostOfficeSection(const QString& name)
{
    return name.startsWith(PostOfficeSection, Qt::CaseInsensitive)
        && (name.size() == PostOfficeSection.size() || name.at(PostOfficeSection.size()) == QLatin1Char(' '));
}

// Why a file whose lines could not be taken cannot be read.
QString WhyUnreadable(const QString& path)
{
    // Goes from the plainest cause to the least certain one. The file is opened again here just to
    // get the system's own error text; if that works, the general message is all that is left to
    // say.
    const QFileInfo info(path);
    if (!info.isFile())
        return QStringLiteral("it is not a regular file");
    if (info.size() > SettingsFile::MaxBytes)
        return QStringLiteral("it is larger than %1 MiB (%2 bytes); an answers file is a few hundred bytes")
            .arg(SettingsFile::MaxBytes / (1024 * 1024))
            .arg(info.size());
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return file.errorString();
    return QStringLiteral("it could not be read whole");
}

// Where a key was first seen: keys of one post office count apart from another's.
QString SeenKey(const QString& section, int sectionLine, const QString& key)
{
    return QStringLiteral("%1\n%2\n%3").arg(section.toLower()).arg(sectionLine).arg(key.toLower());
}

// Reads one file, collecting every fault before it gives its verdict.
class Reader {
public:
    // The answers are held by reference and filled during the reading, so they must outlive the
    // reader. The file's own directory is kept as the base for relative paths.
    Reader(const QString& path, CAnswers& answers)
        : m_path(path)
        , m_dir(QFileInfo(path).absoluteDir())
        , m_answers(answers)
    {
    }

    bool Read(QStringList& errors);

private:
    using Store = std::function<void(const QString& value, int line, const QString& key)>;
    // One key allowed in a section: its name as messages show it, and the function that checks and
    // stores its value.
    struct Key {
        QString name;
        Store store;
    };

    void Fault(int line, const QString& key, const QString& message)
    {
        // Faults of the whole file come after those of its lines.
        m_faults.emplace(std::make_pair(line > 0 ? line : INT_MAX, m_order++),
                         VisibleText(line > 0 ? QStringLiteral("%1:%2: %3: %4").arg(m_path).arg(line).arg(key, message)
                                              : QStringLiteral("%1: %2: %3").arg(m_path, key, message)));
    }

    // Makes a function that stores an integer within lower and upper, both included. On a fault
    // the target keeps what it had, which is its default. The target is captured by reference and
    // must still be there when the function is called.
    Store Int(int& target, int lower, int upper, const QString& rangeMessage = {})
    {
        return [this, &target, lower, upper, rangeMessage](const QString& value, int line, const QString& key) {
            int n = 0;
            if (!IntegerField::Parse(value, n))
                Fault(line, key, IntegerField::NotAnIntegerMessage());
            else if (n < lower || n > upper)
                Fault(line, key, rangeMessage.isEmpty() ? IntegerField::OutOfRangeMessage(lower, upper) : rangeMessage);
            else
                target = n;
        };
    }
    // The inner Int works on a local number and is there for its fault messages. The target is set
    // just for a value that parses and lies in range, so a refused value leaves it absent instead
    // of 0.
    Store OptionalInt(std::optional<int>& target, int lower, int upper)
    {
        return [this, &target, lower, upper](const QString& value, int line, const QString& key) {
            int n = 0;
            Int(n, lower, upper)(value, line, key);
            if (IntegerField::Parse(value, n) && n >= lower && n <= upper)
                target = n;
        };
    }
    // The table is captured by reference, which holds because the tables live as long as the
    // program. A bare code is refused unless it is also listed as a word: "36U" passes, "DLT35"
    // does not.
    Store Choice(QString& target, const Words& words)
    {
        return [this, &target, &words](const QString& value, int line, const QString& key) {
            for (const Word& w : words) {
                if (w.word.compare(value, Qt::CaseInsensitive) == 0) {
                    target = w.code;
                    return;
                }
            }
            Fault(line, key, QStringLiteral("\"%1\" is not one of: %2").arg(value, ListOfWords(words)));
        };
    }
    // An empty code after Choice means that the word was refused and already reported, so the
    // target stays as it was. Otherwise "raid 5" gives the code "5" and then the number 5.
    Store ChoiceInt(int& target, const Words& words)
    {
        return [this, &target, &words](const QString& value, int line, const QString& key) {
            QString code;
            Choice(code, words)(value, line, key);
            if (!code.isEmpty())
                target = code.toInt();
        };
    }

    QList<Key> KeysOf(const QString& section);
    void Check();

    QString m_path;
    QDir m_dir;
    CAnswers& m_answers;
    std::map<std::pair<int, int>, QString> m_faults; // by line, then in the order found
    int m_order = 0;
    // The code of the method, "1" or "0"; empty while none is given and also when the given word
    // was refused. m_nMethodLine tells these two cases apart.
    QString m_method;
    int m_nMethodLine = 0;
    int m_nOfflineLine = 0;                     // the first line of [Offline Interview]
    QHash<QString, int> m_seen;                 // by SeenKey: the line of the key
    QList<std::pair<int, CAnswers::PostOffice>> m_postOffices; // by the line of their section
};

// Binds the keys of a section to the fields they fill. An empty list means that the section is
// unknown, which Read relies on.
QList<Reader::Key> Reader::KeysOf(const QString& section)
{
    CAnswers& a = m_answers;
    if (section.compare(InterviewSection, Qt::CaseInsensitive) == 0)
        return {{QStringLiteral("Method"), Choice(m_method, MethodWords)}};
    if (section.compare(OfflineSection, Qt::CaseInsensitive) == 0)
        return {{QStringLiteral("Total Post Office"), Int(a.m_nPostOffices, 1, 10000)},
                {QStringLiteral("Total Storage (MB)"), Int(a.m_nStorageMB, 1, 100000)},
                {QStringLiteral("Total Users"), Int(a.m_nUsers, 1, 10000)}};
    // The mailbox size has a message of its own for a number out of range; the other integers get
    // the general one.
    if (section.compare(DominoSection, Qt::CaseInsensitive) == 0)
        return {{QStringLiteral("Domino Users"), OptionalInt(a.m_nDominoUsers, 1, 10000)},
                {QStringLiteral("Mailbox Size (MB)"),
                 Int(a.m_nStoragePerUser, 2, 100, QStringLiteral("Please enter an integer between 2 and 100 for Mailbox Size"))},
                {QStringLiteral("Additional Storage (GB)"), Int(a.m_nAdditionalStorage, 0, 6000)}};
    if (section.compare(AvailabilitySection, Qt::CaseInsensitive) == 0)
        return {{QStringLiteral("Availability"), ChoiceInt(a.m_nAvailability, AvailabilityWords)}};
    if (section.compare(PreferenceSection, Qt::CaseInsensitive) == 0)
        return {{QStringLiteral("Form Factor"), Choice(a.m_strFormFactor, FormFactorWords)},
                {QStringLiteral("Tape Technology"), Choice(a.m_strTapeTechnology, TapeWords)},
                {QStringLiteral("Tape Quantity"), Int(a.m_nNumTape, 0, 7)},
                {QStringLiteral("RAID Level"), ChoiceInt(a.m_nRaidLevel, RaidWords)}};
    if (section.compare(DiskSection, Qt::CaseInsensitive) == 0)
        return {{QStringLiteral("Drive"), Choice(a.m_strDriveSize, DriveWords)},
                {QStringLiteral("Controller"), Choice(a.m_strDiskController, ControllerWords)},
                {QStringLiteral("Placement"), ChoiceInt(a.m_nDiskPlacement, PlacementWords)}};
    // The post office meant is the last in the list, so Read must append it before asking for its
    // keys. The functions refer into that element; a later append may move it, but by then Read
    // replaces the keys before it calls another one.
    if (IsPostOfficeSection(section) && !m_postOffices.isEmpty()) {
        CAnswers::PostOffice& po = m_postOffices.last().second;
        // An empty value is reported and stored all the same; the fault alone makes the reading
        // fail.
        const auto text = [this](QString& target) {
            return [this, &target](const QString& value, int line, const QString& key) {
                if (value.isEmpty())
                    Fault(line, key, QStringLiteral("is empty"));
                target = value;
            };
        };
        // A relative path counts from the directory of the answers file, not from the current one:
        // "mail/po1" in /srv/sizing/answers.ini becomes /srv/sizing/mail/po1. A location must be
        // an existing directory, a password file a regular file that can be read.
        const auto path = [this](QString& target, bool directory) {
            return [this, &target, directory](const QString& value, int line, const QString& key) {
                const QFileInfo info(m_dir, value);
                if (value.isEmpty())
                    Fault(line, key, QStringLiteral("is empty"));
                else if (directory && !info.isDir())
                    Fault(line, key, QStringLiteral("%1 is not a directory").arg(info.filePath()));
                else if (!directory && !(info.isFile() && info.isReadable()))
                    Fault(line, key, QStringLiteral("%1 cannot be read").arg(info.filePath()));
                target = info.absoluteFilePath();
            };
        };
        return {{QStringLiteral("Location"), path(po.m_strLocation, true)},
                {QStringLiteral("Name"), text(po.m_strName)},
                {QStringLiteral("Password File"), path(po.m_strPasswordFile, false)}};
    }
    return {};
}

bool Reader::Read(QStringList& errors)
{
    // Returns true just when no fault was found. After false the answers may be partly filled, and
    // errors holds the reasons in line order.
    const CPrivateProfile profile(m_path);
    const std::optional<QList<CPrivateProfile::Line>> entries = profile.Lines();
    if (!entries) {
        errors << VisibleText(QFileInfo::exists(m_path)
                                  ? QStringLiteral("%1: cannot be read: %2").arg(m_path, WhyUnreadable(m_path))
                                  : QStringLiteral("%1: no such file").arg(m_path));
        return false;
    }

    using Kind = CPrivateProfile::Line::Kind;
    QList<Key> keys;
    bool knownSection = false;
    QString section;
    for (const CPrivateProfile::Line& e : *entries) {
        if (e.kind == Kind::Section) {
            section = e.section;
            if (IsPostOfficeSection(section)) {
                // Each header opens a new post office, even when its name repeats an earlier one.
                CAnswers::PostOffice po;
                po.m_strSection = section;
                m_postOffices.append(std::make_pair(e.number, po));
            }
            else if (section.compare(OfflineSection, Qt::CaseInsensitive) == 0 && !m_nOfflineLine)
                m_nOfflineLine = e.number;
            // A section that appears a second time gets the same keys again, but m_seen still
            // knows those from before, so a key repeated there is a duplicate. Post office
            // sections are the exception, as each header counts as its own.
            keys = KeysOf(section);
            knownSection = !keys.isEmpty();
            if (!knownSection)
                Fault(e.number, QStringLiteral("[%1]").arg(section),
                      QStringLiteral("unknown section; the sections are [%1], [%2], [Post Office 1], [%3], [%4], "
                                     "[%5] and [%6]")
                          .arg(InterviewSection, OfflineSection, DominoSection, AvailabilitySection,
                               PreferenceSection, DiskSection));
            continue;
        }
        // Keys of an unknown section are skipped, or one misspelt header would bring a fault for
        // each line below it.
        if (!knownSection) {
            if (section.isEmpty())
                Fault(e.number, e.key, QStringLiteral("stands before the first [section]"));
            continue; // the unknown section has been reported
        }
        if (e.kind == Kind::Stray) {
            Fault(e.number, e.key, QStringLiteral("is not a \"key = value\" line"));
            continue;
        }
        // Points into keys, which stays unchanged until the next section header.
        const Key* key = nullptr;
        for (const Key& k : keys) {
            if (k.name.compare(e.key, Qt::CaseInsensitive) == 0)
                key = &k;
        }
        if (!key) {
            QStringList names;
            for (const Key& k : keys)
                names << k.name;
            // Someone who writes a password here learns where it belongs. The message names the
            // key and not its value, so the password is not repeated in it.
            const QString hint = e.key.compare(QStringLiteral("Password"), Qt::CaseInsensitive) == 0
                ? QStringLiteral("; passwords are never kept in the answers file: name a Password File, or give "
                                 "the password on standard input")
                : QString();
            Fault(e.number, e.key,
                  QStringLiteral("unknown key in [%1]; the keys there are %2%3").arg(section, names.join(QStringLiteral(", ")), hint));
            continue;
        }
        const QString seenKey = IsPostOfficeSection(section)
            ? SeenKey(PostOfficeSection, m_postOffices.last().first, key->name)
            : SeenKey(section, 0, key->name);
        // The first value stays in force; the later one is neither checked nor stored.
        if (m_seen.contains(seenKey)) {
            Fault(e.number, key->name, QStringLiteral("given twice (first on line %1)").arg(m_seen.value(seenKey)));
            continue;
        }
        // Noted before the value is checked, so that a key with a bad value counts as given and
        // Check does not call it missing as well.
        m_seen.insert(seenKey, e.number);
        if (key->name == QLatin1String("Method"))
            m_nMethodLine = e.number;
        key->store(e.value, e.number, key->name);
    }
    // Has to wait for the last line, because the sections may come in any order and Method may
    // stand below the ones it rules out.
    Check();

    // The map is sorted by line and then by order found, so the messages need no sorting here.
    for (const auto& [where, text] : m_faults)
        errors << text;
    return m_faults.empty();
}

// Rules across keys: what the chosen interview method needs, and nothing it would ignore.
void Reader::Check()
{
    CAnswers& a = m_answers;
    // Without a method it is unknown which sections are needed, so the other cross-key rules are
    // left out. The fault belongs to no line and is listed last.
    if (m_nMethodLine == 0) {
        Fault(0, QStringLiteral("Method"),
              QStringLiteral("missing; set it in [%1] to %2").arg(InterviewSection, ListOfWords(MethodWords)));
        return;
    }
    if (m_method.isEmpty())
        return; // reported where it stands
    a.m_bAutoDetect = m_method.toInt();
    if (a.m_bAutoDetect) {
        // Reported once, at the first such header, however often the section appears.
        if (m_nOfflineLine)
            Fault(m_nOfflineLine, QStringLiteral("[%1]").arg(OfflineSection),
                  QStringLiteral("is only read with Method = Offline interview"));
        if (m_postOffices.isEmpty())
            Fault(m_nMethodLine, QStringLiteral("Method"),
                  QStringLiteral("Auto detect needs at least one [Post Office] section with its Location and Name"));
        // Asks m_seen instead of looking for empty fields: a Location given without a value has
        // been reported already and is not called missing too. Password File may be left out.
        for (const auto& [line, po] : std::as_const(m_postOffices)) {
            for (const QString& name : {QStringLiteral("Location"), QStringLiteral("Name")}) {
                if (!m_seen.contains(SeenKey(PostOfficeSection, line, name)))
                    Fault(line, name, QStringLiteral("missing in this post office"));
            }
            // The post offices reach the answers only here, each with the line of its header, so
            // an offline interview leaves that list empty.
            CAnswers::PostOffice read = po;
            read.m_nLine = line;
            a.m_postOffices.append(read);
        }
        return;
    }
    // Each post office section gets its own fault, under the name the user gave it.
    for (const auto& [line, po] : std::as_const(m_postOffices))
        Fault(line, QStringLiteral("[%1]").arg(po.m_strSection), QStringLiteral("is only read with Method = Auto detect"));
    const QStringList totals{QStringLiteral("Total Post Office"), QStringLiteral("Total Storage (MB)"),
                             QStringLiteral("Total Users")};
    for (const QString& name : totals) {
        if (!m_seen.contains(SeenKey(OfflineSection, 0, name)))
            Fault(m_nOfflineLine ? m_nOfflineLine : m_nMethodLine, name,
                  QStringLiteral("missing; the offline interview needs it in [%1]").arg(OfflineSection));
    }
}

}

bool CAnswersFile::Read(const QString& path, CAnswers& answers, QStringList& errors)
{
    // Starts from the defaults, so that a key the file leaves out gets its default and not a value
    // from an earlier reading.
    answers = CAnswers();
    errors.clear();
    return Reader(path, answers).Read(errors);
}

std::optional<FileError> CAnswersFile::Write(const QString& path, const CAnswers& a)
{
    // The whole text is built in memory first and handed over in one piece at the end.
    QString text;
    // Puts a blank line before a header unless the text is still empty. The comment line below is
    // written first, so the first section is set apart as well.
    const auto section = [&text](const QString& name) {
        if (!text.isEmpty())
            text += QLatin1Char('\n');
        text += QStringLiteral("[%1]\n").arg(name);
    };
    const auto key = [&text](const QString& name, const QString& value) {
        text += QStringLiteral("%1 = %2\n").arg(name, value);
    };

    text += QStringLiteral("; Answers of a sizing session: tessaline-sizer --answers FILE sizes it again.\n");
    section(InterviewSection);
    key(QStringLiteral("Method"), WordOf(MethodWords, QString::number(a.m_bAutoDetect)));
    // Just the part that belongs to the method is written, since Check refuses a file that holds
    // the other one.
    if (a.m_bAutoDetect) {
        for (qsizetype i = 0; i < a.m_postOffices.size(); ++i) {
            const CAnswers::PostOffice& po = a.m_postOffices.at(i);
            // Numbered afresh from 1 in list order, whatever the sections were called in a file
            // they were read from: "Post Office 7" standing alone becomes "Post Office 1".
            section(QStringLiteral("%1 %2").arg(PostOfficeSection).arg(i + 1));
            key(QStringLiteral("Location"), PathValue(po.m_strLocation));
            key(QStringLiteral("Name"), po.m_strName);
            // An empty Password File would be refused on reading, so the key is left out instead.
            if (!po.m_strPasswordFile.isEmpty())
                key(QStringLiteral("Password File"), PathValue(po.m_strPasswordFile));
        }
    } else {
        section(OfflineSection);
        key(QStringLiteral("Total Post Office"), QString::number(a.m_nPostOffices));
        key(QStringLiteral("Total Storage (MB)"), QString::number(a.m_nStorageMB));
        key(QStringLiteral("Total Users"), QString::number(a.m_nUsers));
    }
    section(DominoSection);
    // An absent count is left out and not written as a number; read back it is absent again, and
    // the user total takes its place when the answers are applied.
    if (a.m_nDominoUsers)
        key(QStringLiteral("Domino Users"), QString::number(*a.m_nDominoUsers));
    key(QStringLiteral("Mailbox Size (MB)"), QString::number(a.m_nStoragePerUser));
    key(QStringLiteral("Additional Storage (GB)"), QString::number(a.m_nAdditionalStorage));
    section(AvailabilitySection);
    // The tables hold their codes as text, so a number is turned into text before it is looked up:
    // 1 becomes "1" and then "Business Critical".
    key(QStringLiteral("Availability"), WordOf(AvailabilityWords, QString::number(a.m_nAvailability)));
    section(PreferenceSection);
    key(QStringLiteral("Form Factor"), WordOf(FormFactorWords, a.m_strFormFactor));
    key(QStringLiteral("Tape Technology"), WordOf(TapeWords, a.m_strTapeTechnology));
    key(QStringLiteral("Tape Quantity"), QString::number(a.m_nNumTape));
    // RAID 5 is written by the short word "RAID 5", which stands before the long form in its
    // table.
    key(QStringLiteral("RAID Level"), WordOf(RaidWords, QString::number(a.m_nRaidLevel)));
    section(DiskSection);
    key(QStringLiteral("Drive"), WordOf(DriveWords, a.m_strDriveSize));
    key(QStringLiteral("Controller"), WordOf(ControllerWords, a.m_strDiskController));
    key(QStringLiteral("Placement"), WordOf(PlacementWords, QString::number(a.m_nDiskPlacement)));

    // The outcome of the write goes to the caller unchanged.
    return FileOperations::WriteReplacing(path, text.toUtf8());
}
