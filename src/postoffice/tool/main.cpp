// tessaline-postoffice: builds and keeps post office stores, the directories
// from which the sizer reads post offices.
#include "postoffice/PasswordMemory.h"
#include "postoffice/PasswordPrompt.h"
#include "postoffice/PostOfficeDirectoryFile.h"
#include "postoffice/PostOfficePassword.h"
#include "postoffice/PostOfficeStoreWriter.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QStringDecoder>
#include <QStringList>

#include <cstdio>
#include <map>
#include <optional>
#include <unistd.h>

namespace {

// Exit codes after sysexits.h.
enum Exit {
    // Zero also means "go on" inside the program: callers of OpenStore() and OpenForAdding()
    // return at once on any other code.
    Ok = 0,
    Usage = 64,
    DataError = 65,
    NoInput = 66,
    CannotCreate = 73,
    NoPermission = 77,
};

// The codes written for the words "user" and "postoffice". An import may give other codes as
// numbers.
constexpr quint32 UserType = 45;
constexpr quint32 PostOfficeType = 273;

// Printed as it stands, for help and for a missing or unknown command. It is not made from the
// parser's options or the command table, so a change to either has to be made here too.
const char* const UsageText = R"(Usage:
  tessaline-postoffice create LOCATION --name NAME [--store-version N] [--password-file FILE] [--force]
  tessaline-postoffice add-user LOCATION USER-NAME
  tessaline-postoffice add-postoffice LOCATION NAME PO-LOCATION
  tessaline-postoffice import LOCATION CSV-FILE
  tessaline-postoffice list LOCATION
  tessaline-postoffice passwd LOCATION [--current-password-file FILE] [--password-file FILE]

A post office store is the directory LOCATION; its directory file is postoffice.tpd.
Passwords are asked for on the terminal without echo, or read from the first
line of the file given with --password-file (the new password) and
--current-password-file (the password the store has now).
A CSV file holds one entry per line: type (user, postoffice or a type code),
name, address. A post office's address is its location; "./" and "../" are
taken from the directory of the store that names it.
)";

// Hands the code back, so that a command can print its message and end in one return statement.
int Fail(int code, const QString& message)
{
    std::fprintf(stderr, "tessaline-postoffice: %s\n", qPrintable(message));
    return code;
}

// The exit code for what made the store writer fail.
int FailWith(const PostOfficeStoreWriter& writer)
{
    switch (writer.LastFailure()) {
    case PostOfficeStoreWriter::Failure::BadData: return Fail(DataError, writer.ErrorString());
    case PostOfficeStoreWriter::Failure::NoInput: return Fail(NoInput, writer.ErrorString());
    default: return Fail(CannotCreate, writer.ErrorString());
    }
}

// The command line taken apart. For "add-user /srv/hq Ann", command is "add-user" and positional
// holds "/srv/hq" and "Ann"; the store's location is positional[0] for every command.
struct Arguments {
    QString command;
    QStringList positional;
    QString name;
    // Kept as text, so that Create() can tell an option not given from a number that is wrong.
    QString storeVersion;
    QString passwordFile;
    QString currentPasswordFile;
    bool force = false;
};

// The options are the same for every command; a command ignores those it does not use.
std::optional<Arguments> Parse(const QStringList& arguments, bool& help, bool& version, QString& error)
{
    QCommandLineParser parser;
    // Help and version are plain options here: parse() only records them, and main() prints the
    // texts.
    const QCommandLineOption helpOption(QStringList {QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption versionOption(QStringList {QStringLiteral("v"), QStringLiteral("version")});
    const QCommandLineOption name(QStringLiteral("name"), QString(), QStringLiteral("NAME"));
    const QCommandLineOption storeVersion(QStringLiteral("store-version"), QString(), QStringLiteral("N"));
    const QCommandLineOption passwordFile(QStringLiteral("password-file"), QString(), QStringLiteral("FILE"));
    const QCommandLineOption currentPasswordFile(QStringLiteral("current-password-file"), QString(),
                                                 QStringLiteral("FILE"));
    const QCommandLineOption force(QStringLiteral("force"));
    parser.addOptions({helpOption, versionOption, name, storeVersion, passwordFile, currentPasswordFile, force});
    // Refused in the words of every program of the package ("Unknown option 'x'.").
    if (!parser.parse(arguments)) {
        error = parser.errorText();
        return std::nullopt;
    }
    Arguments parsed;
    parsed.positional = parser.positionalArguments();
    // Taking the command out leaves positional with the command's own arguments, which each
    // command counts for itself.
    if (!parsed.positional.isEmpty())
        parsed.command = parsed.positional.takeFirst();
    help = parser.isSet(helpOption) || parsed.command == QLatin1String("help");
    version = parser.isSet(versionOption);
    parsed.name = parser.value(name);
    parsed.storeVersion = parser.value(storeVersion);
    parsed.passwordFile = parser.value(passwordFile);
    parsed.currentPasswordFile = parser.value(currentPasswordFile);
    parsed.force = parser.isSet(force);
    return parsed;
}

// The password from the first line of a file, or typed on the terminal without echo.
std::optional<QString> ReadPassword(const QString& file, const char* prompt, bool confirm, int& code, QString& error)
{
    // Comes before both ways of reading, ahead of the first byte of a password in memory.
    PasswordMemory::Protect();
    if (!file.isEmpty()) {
        QFile in(file);
        // A buffered QFile would keep its own copy of the bytes, out of reach of the Wipe() below.
        if (!in.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
            code = NoInput;
            error = QStringLiteral("cannot read the password file %1: %2").arg(file, in.errorString());
            return std::nullopt;
        }
        QByteArray line = in.readLine(4096);
        // Only line ends are taken off; blanks belong to the password. "secret \r\n" gives "secret
        // " with its blank.
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        // Read with replacement characters, every password of another
        // encoding of that length would be the same one.
        const bool utf8 = line.isValidUtf8();
        QString password = utf8 ? QString::fromUtf8(line) : QString();
        // The raw bytes are wiped before the checks, so that the error returns leave none behind.
        // This is why the UTF-8 test is kept in a variable.
        PasswordMemory::Wipe(line);
        if (!utf8) {
            code = DataError;
            error = QStringLiteral("the password file %1 is not UTF-8 text").arg(file);
            return std::nullopt;
        }
        // Covers an empty file as well as a first line that is only a line end.
        if (password.isEmpty()) {
            code = DataError;
            error = QStringLiteral("the password file %1 holds no password on its first line").arg(file);
            return std::nullopt;
        }
        return password;
    }
    // Run from a script or a pipe, the program ends with a usage error instead of taking piped
    // input for a password.
    if (!isatty(STDIN_FILENO)) {
        code = Usage;
        error = QStringLiteral("no terminal to ask for the password; give it with a password file");
        return std::nullopt;
    }
    std::optional<QString> password = PasswordPrompt::ReadLine(QString::fromLatin1(prompt));
    // No answer from the prompt and an empty answer end alike.
    if (!password || password->isEmpty()) {
        code = DataError;
        error = QStringLiteral("the password is empty");
        return std::nullopt;
    }
    if (confirm) {
        std::optional<QString> again = PasswordPrompt::ReadLine(QStringLiteral("Type it again: "));
        // Compared before the second copy is wiped. A prompt that gave nothing counts as
        // different.
        const bool same = again && *again == *password;
        if (again)
            PasswordMemory::Wipe(*again);
        if (!same) {
            // The caller gets no password on this path, so it has to be wiped here.
            PasswordMemory::Wipe(*password);
            code = DataError;
            error = QStringLiteral("the two passwords differ");
            return std::nullopt;
        }
    }
    // From here the caller holds the password and has to wipe it: HashPassword() does so for a new
    // one, ChangePassword() for the current one.
    return password;
}

// The hash record of a new password, which is wiped once hashed.
std::optional<QString> HashPassword(QString& password)
{
    const QString record = PostOfficePassword::Hash(password);
    // Wiped before the result is looked at, so that a failed hash leaves no password either.
    PasswordMemory::Wipe(password);
    if (record.isEmpty()) {
        // The message is printed here, so callers only return CannotCreate and print nothing more.
        Fail(CannotCreate, QStringLiteral("cannot hash the password: the system's crypto library is missing"));
        return std::nullopt;
    }
    return record;
}

// Checks the arguments first, then asks for the password, and only then touches the directory. A
// typing error in the options therefore costs no prompt, and nobody waits for the lock while a
// password is typed.
int Create(const Arguments& args)
{
    if (args.positional.size() != 1)
        return Fail(Usage, QStringLiteral("create needs the store's location"));
    PostOfficeDirectoryFile::Header header;
    header.name = args.name;
    if (header.name.isEmpty())
        return Fail(Usage, QStringLiteral("create needs --name"));
    if (!args.storeVersion.isEmpty()) {
        // "0", "-3" and "2x" are all refused. Without the option the header keeps its default
        // version.
        bool ok = false;
        header.version = args.storeVersion.toInt(&ok);
        if (!ok || header.version < 1)
            return Fail(Usage, QStringLiteral("--store-version needs a whole number of 1 or more"));
    }
    int code = Ok;
    QString error;
    std::optional<QString> password = ReadPassword(args.passwordFile, "New post office password: ", true, code, error);
    if (!password)
        return Fail(code, error);
    const std::optional<QString> record = HashPassword(*password);
    if (!record)
        return CannotCreate;
    header.password = *record;
    PostOfficeStoreWriter writer(args.positional[0]);
    // Commit() runs only if Create() succeeded; either failure leaves its reason in the writer for
    // FailWith().
    if (!writer.Create(header, args.force) || !writer.Commit())
        return FailWith(writer);
    return Ok;
}

// Shared by the commands that add entries. After Ok the writer holds the lock and a new file with
// the old entries in it, and Header() is filled in.
int OpenForAdding(PostOfficeStoreWriter& writer)
{
    return writer.Open() ? Ok : FailWith(writer);
}

int AddUser(const Arguments& args)
{
    if (args.positional.size() != 2)
        return Fail(Usage, QStringLiteral("add-user needs the store's location and the user's name"));
    PostOfficeStoreWriter writer(args.positional[0]);
    if (const int code = OpenForAdding(writer))
        return code;
    // The store's name is known only once Open() has read the header. In a store named HQ, " Ann
    // Lee " becomes "Ann Lee at HQ".
    const QString address = args.positional[1].trimmed() + QStringLiteral(" at ") + writer.Header().name;
    if (!writer.AddEntry(UserType, address) || !writer.Commit())
        return FailWith(writer);
    return Ok;
}

int AddPostOffice(const Arguments& args)
{
    if (args.positional.size() != 3)
        return Fail(Usage, QStringLiteral("add-postoffice needs the store's location, a name and a location"));
    const QString& name = args.positional[1];
    const QString& location = args.positional[2];
    // PostOfficeStore splits such an address at blanks and takes the third field as the location,
    // so a blank in the name or the location would shift the fields. Checked before the store is
    // locked or copied.
    if (!PostOfficeDirectoryFile::IsValidName(name) || !PostOfficeDirectoryFile::IsValidName(location))
        return Fail(DataError, QStringLiteral("a post office's name and location must each be one word without blanks"));
    PostOfficeStoreWriter writer(args.positional[0]);
    if (const int code = OpenForAdding(writer))
        return code;
    // The location is written as typed and resolved only when PostOfficeStore reads it: "North at
    // ../north" in the store /srv/hq is then handed out as "North at /srv/north".
    if (!writer.AddEntry(PostOfficeType, name + QStringLiteral(" at ") + location) || !writer.Commit())
        return FailWith(writer);
    return Ok;
}

// One CSV record of one line: fields split at commas, double quotes around a
// field, "" for a quote inside one.
std::optional<QStringList> SplitCsv(const QString& line)
{
    // One pass over the characters, with quoted saying whether a comma is text or ends the field.
    // The line user,"Lee, Ann", gives three fields: user, then Lee, Ann with its comma, then an
    // empty one.
    QStringList fields;
    QString field;
    bool quoted = false;
    // Outlasts the closing quote, so that blanks inside the quotes are not trimmed when the field
    // is stored.
    bool wasQuoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (quoted) {
            if (c == QLatin1Char('"') && i + 1 < line.size() && line.at(i + 1) == QLatin1Char('"')) {
                // Of a doubled quote one is kept and the other skipped. Tested before the single
                // quote, which would end the quoted part.
                field += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == QLatin1Char(',')) {
            fields << (wasQuoted ? field : field.trimmed());
            field.clear();
            wasQuoted = false;
        } else if (c == QLatin1Char('"') && field.trimmed().isEmpty()) {
            // A quote opens a quoted field only with nothing but blanks before it, and those are
            // dropped. In 5" pipe the quote is an ordinary character.
            quoted = wasQuoted = true;
            field.clear();
        } else {
            field += c;
        }
    }
    // A record is one line, so a quote still open here cannot be closed by the next one.
    if (quoted)
        return std::nullopt;
    // The last field has no comma after it to store it, so a line always gives at least one field.
    fields << (wasQuoted ? field : field.trimmed());
    return fields;
}

std::optional<quint32> EntryType(const QString& text)
{
    // The words are matched in any case of letters: "User" and "USER" are the same type.
    const QString type = text.toLower();
    if (type == QLatin1String("user"))
        return UserType;
    if (type == QLatin1String("postoffice") || type == QLatin1String("post office"))
        return PostOfficeType;
    bool ok = false;
    // "-1" and 4294967296 do not fit and fail the conversion. A leading plus is refused on its
    // own, so a code has one spelling less.
    const uint code = type.toUInt(&ok);
    if (ok && !type.startsWith(QLatin1Char('+')))
        return quint32(code);
    return std::nullopt;
}

int Import(const Arguments& args)
{
    if (args.positional.size() != 2)
        return Fail(Usage, QStringLiteral("import needs the store's location and a CSV file"));
    // Opened before the store, so that a wrong file name neither locks nor copies anything.
    QFile csv(args.positional[1]);
    if (!csv.open(QIODevice::ReadOnly | QIODevice::Text))
        return Fail(NoInput, QStringLiteral("cannot read %1: %2").arg(csv.fileName(), csv.errorString()));
    PostOfficeStoreWriter writer(args.positional[0]);
    if (const int code = OpenForAdding(writer))
        return code;
    // Nothing is written unless every line is good.
    const auto bad = [&](int number, const QString& why) {
        // Returning this code destroys the writer, which removes the unfinished file. That makes
        // the message true even when many lines before this one were accepted.
        return Fail(DataError, QStringLiteral("%1:%2: %3; nothing was imported").arg(csv.fileName()).arg(number).arg(why));
    };
    // Counts blank lines and the heading too, so that the number in a message is the line's number
    // in the file.
    int number = 0;
    // Up to the end a read finds, not atEnd(): a pipe is at its end whenever
    // the next line has not been sent yet.
    for (QByteArray bytes = csv.readLine(); !bytes.isEmpty(); bytes = csv.readLine()) {
        // Refused rather than read with replacement characters, which would
        // take the place of the letters of another encoding in the store.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        // Decoding has to come before hasError(). With the Stateless flag a letter cut off at the
        // end of the line is an error and is not carried over.
        QString line = utf8.decode(bytes);
        ++number;
        if (utf8.hasError())
            return bad(number, QStringLiteral("the line is not UTF-8 text"));
        // A byte order mark left in place would become part of the first field, and neither a
        // heading nor a type would be recognised.
        if (number == 1 && line.startsWith(QChar(0xfeff)))
            line.remove(0, 1);
        while (line.endsWith(QLatin1Char('\n')) || line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.trimmed().isEmpty())
            continue;
        const std::optional<QStringList> fields = SplitCsv(line);
        if (!fields)
            return bad(number, QStringLiteral("a quoted field is not closed"));
        // The address may be empty but its comma may not be missing: "user,Ann," has three fields,
        // "user,Ann" only two.
        if (fields->size() != 3)
            return bad(number, QStringLiteral("%1 fields where type, name and address are expected").arg(fields->size()));
        // Accepted on the first line only, blank lines counted. Further down "type" is refused as
        // an unknown type.
        if (number == 1 && fields->at(0).compare(QLatin1String("type"), Qt::CaseInsensitive) == 0)
            continue; // a heading
        const std::optional<quint32> type = EntryType(fields->at(0));
        if (!type)
            return bad(number, QStringLiteral("unknown entry type \"%1\"").arg(fields->at(0)));
        const QString& name = fields->at(1);
        // A copy, unlike name, because an empty address is filled in below.
        QString address = fields->at(2);
        if (name.isEmpty())
            return bad(number, QStringLiteral("the name is empty"));
        // The two types whose locations PostOfficeStore resolves. They must name a location, so an
        // empty address gets no default here.
        if (*type == 273 || *type == 274) {
            if (!PostOfficeDirectoryFile::IsValidName(name) || !PostOfficeDirectoryFile::IsValidName(address))
                return bad(number, QStringLiteral("a post office's name and address must each be one word without blanks"));
        } else if (address.isEmpty()) {
            // In a store named HQ, "user,Ann Lee," gives "Ann Lee at HQ", the same entry that
            // add-user makes.
            address = writer.Header().name;
        }
        // Bad text is reported with its line number. A failed write is not the line's fault and
        // goes out with the writer's own message and exit code.
        if (!writer.AddEntry(*type, name + QStringLiteral(" at ") + address))
            return writer.LastFailure() == PostOfficeStoreWriter::Failure::BadData ? bad(number, writer.ErrorString())
                                                                                : FailWith(writer);
    }
    // Entries reach the store only here, all together. A file with no entries commits too and
    // leaves the old entries as they were.
    if (!writer.Commit())
        return FailWith(writer);
    return Ok;
}

// The store's directory file, read up to its entries; without writing anything.
int OpenStore(const QString& location, QFile& file, PostOfficeDirectoryFile::Header& header)
{
    QString error;
    // The temporary writer serves only to name the file: without Create() or Open() it takes no
    // lock and makes no file.
    if (!PostOfficeDirectoryFile::OpenRegular(file, PostOfficeStoreWriter(location).FilePath(), false, error))
        return Fail(NoInput, QStringLiteral("%1 is not a post office store: %2").arg(location, error));
    switch (PostOfficeDirectoryFile::ReadHeader(file, header)) {
    // The file is left behind its header, which is where List() goes on reading.
    case PostOfficeDirectoryFile::Outcome::Ok: return Ok;
    case PostOfficeDirectoryFile::Outcome::UnsupportedVersion:
        return Fail(DataError, QStringLiteral("store version %1 is not supported").arg(header.version));
    default: return Fail(DataError, QStringLiteral("%1: the header is not well formed").arg(file.fileName()));
    }
}

// Prints while it reads, so memory does not grow with the store. A bad line ends it with an error
// after the entries before it, and the totals are then not printed.
int List(const Arguments& args)
{
    if (args.positional.size() != 1)
        return Fail(Usage, QStringLiteral("list needs the store's location"));
    QFile file;
    PostOfficeDirectoryFile::Header header;
    if (const int code = OpenStore(args.positional[0], file, header))
        return code;
    std::printf("Post office %s, store version %d\n", qPrintable(header.name), header.version);
    QByteArray line;
    PostOfficeLibrary::Entry entry;
    int users = 0, postOffices = 0, others = 0;
    for (;;) {
        const auto outcome = PostOfficeDirectoryFile::ReadEntry(file, line, entry);
        if (outcome == PostOfficeDirectoryFile::Outcome::End)
            break;
        if (outcome != PostOfficeDirectoryFile::Outcome::Ok)
            return Fail(DataError, QStringLiteral("%1: an entry line is not well formed").arg(file.fileName()));
        // The address is a view with its own length, hence the precision in the format. Locations
        // appear as written in the store, with "./" and "../" unresolved.
        std::printf("%u\t%.*s\n", entry.type, int(entry.address.size()), entry.address.data());
        // Entries of types 45, 273 and 7 are counted as one user, one post office entry and one
        // other.
        if (entry.type == 45 || entry.type == 259)
            ++users;
        else if (entry.type == 273 || entry.type == 274)
            ++postOffices;
        else
            ++others;
    }
    std::printf("%d users, %d post office entries, %d other entries\n", users, postOffices, others);
    return Ok;
}

int ChangePassword(const Arguments& args)
{
    if (args.positional.size() != 1)
        return Fail(Usage, QStringLiteral("passwd needs the store's location"));
    // Only read before the prompts: a signal at one ends the program with
    // nothing begun in the store's directory.
    QFile file;
    PostOfficeDirectoryFile::Header header;
    if (const int code = OpenStore(args.positional[0], file, header))
        return code;
    // Only the header was needed. The writer reads the file again under its lock, so entries added
    // during the prompts are kept.
    file.close();
    int code = Ok;
    QString error;
    std::optional<QString> current
        = ReadPassword(args.currentPasswordFile, "Current post office password: ", false, code, error);
    if (!current)
        return Fail(code, error);
    // Wiped right after the check, before its result is acted on, so both outcomes leave no copy
    // here.
    const bool right = PostOfficePassword::Verify(*current, header.password);
    PasswordMemory::Wipe(*current);
    if (!right)
        return Fail(NoPermission, QStringLiteral("the current password is not right"));
    // Typed twice, unlike the current password: a slip in that one shows against the record, a
    // slip in a new one would go unnoticed.
    std::optional<QString> password = ReadPassword(args.passwordFile, "New post office password: ", true, code, error);
    if (!password)
        return Fail(code, error);
    const std::optional<QString> record = HashPassword(*password);
    if (!record)
        return CannotCreate;
    PostOfficeStoreWriter writer(args.positional[0]);
    // Open() puts the new record into the header and copies the entries unchanged.
    if (!writer.Open(*record) || !writer.Commit())
        return FailWith(writer);
    return Ok;
}

}

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    // Qt reads arguments as UTF-8 and puts a replacement character for any
    // other byte: a name in another encoding would become another name.
    for (int i = 1; i < argc; ++i) {
        // Looks at the raw bytes in argv, since in QCoreApplication::arguments() the replacement
        // has already happened.
        if (!QByteArrayView(argv[i]).isValidUtf8())
            return Fail(Usage, QStringLiteral("the argument \"%1\" is not UTF-8 text; names and locations are UTF-8")
                                   .arg(QString::fromLocal8Bit(argv[i])));
    }
    bool help = false;
    bool version = false;
    QString error;
    const std::optional<Arguments> args = Parse(QCoreApplication::arguments(), help, version, error);
    if (!args)
        return Fail(Usage, error + QStringLiteral(" (see --help)"));
    // Help and version come before the command is looked up, so "list --help" prints the usage and
    // opens no store. Given both, help wins.
    if (help) {
        std::fputs(UsageText, stdout);
        return Ok;
    }
    if (version) {
        std::printf("tessaline-postoffice %s\n", PROJECT_VERSION);
        return Ok;
    }
    // A new command needs an entry here and a line in UsageText. Each function checks its own
    // number of arguments and returns the exit code.
    static const std::map<QString, int (*)(const Arguments&)> commands = {
        {QStringLiteral("create"), Create},
        {QStringLiteral("add-user"), AddUser},
        {QStringLiteral("add-postoffice"), AddPostOffice},
        {QStringLiteral("import"), Import},
        {QStringLiteral("list"), List},
        {QStringLiteral("passwd"), ChangePassword},
    };
    const auto command = commands.find(args->command);
    if (command == commands.end()) {
        // To stderr and with the Usage code, while help asked for goes to stdout with Ok. The
        // message about an unknown command follows the text, so that it is the last thing seen.
        std::fputs(UsageText, stderr);
        return args->command.isEmpty() ? Usage : Fail(Usage, QStringLiteral("unknown command \"%1\"").arg(args->command));
    }
    // Every command's first argument; an empty one would name the working directory.
    if (!args->positional.isEmpty() && args->positional.first().isEmpty())
        return Fail(Usage, QStringLiteral("the store's location is empty"));
    return command->second(*args);
}
