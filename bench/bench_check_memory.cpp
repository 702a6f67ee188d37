// The memory that one configurator check takes for a 100 MB answer, which it
// must give up on at its 1 MiB cap: peak resident memory during the check
// against the idle program's, after a check of a small answer.
#include "RatioReporter.h"
#include "configurator/CConfiguratorCheck.h"
#include "session/CSizerApp.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Serve sends whole chunks until this is reached, so the body overshoots a little: 1,526 chunks of
// 65,536 bytes make 100,007,936 bytes.
constexpr long long AnswerBytes = 100LL * 1000 * 1000;
QString g_baseUrl;
// Both figures stay 0 when /proc cannot be read, and main then prints no ratio.
long g_idleKiB = 0;
long g_peakKiB = 0;

// One send may take only part of the data, so the rest is offered again until nothing is left.
// MSG_NOSIGNAL turns a connection closed by the client into a false return; a SIGPIPE would end
// the server process and leave the later checks without an answer.
bool SendAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t sent = ::send(fd, data, size, MSG_NOSIGNAL);
        if (sent <= 0)
            return false;
        data += sent;
        size -= size_t(sent);
    }
    return true;
}

// The configurator stand-in, in a process of its own so that its buffers do not count:
// "/small" answers four bytes, anything else 100 MB in chunks of 64 KiB.
[[noreturn]] void Serve(int listener)
{
    // The size line of a chunk is hexadecimal: 10000 is 0x10000, the 65,536 bytes that follow it.
    // The two numbers must change together.
    const std::string chunk = "10000\r\n" + std::string(0x10000, 'x') + "\r\n";
    for (;;) {
        const int fd = ::accept(listener, nullptr, nullptr);
        if (fd < 0)
            continue;
        std::string request;
        char buffer[4096];
        // The blank line that ends the request headers may arrive split over two reads, so the
        // search runs over everything received so far.
        while (request.find("\r\n\r\n") == std::string::npos) {
            const ssize_t got = ::recv(fd, buffer, sizeof(buffer), 0);
            if (got <= 0)
                break;
            request.append(buffer, size_t(got));
        }
        if (request.find("GET /small") == 0) {
            const std::string answer = "HTTP/1.1 200 OK\r\nContent-Length: 4\r\nConnection: close\r\n\r\nfine";
            SendAll(fd, answer.data(), answer.size());
        } else {
            const std::string head = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n";
            bool open = SendAll(fd, head.data(), head.size());
            // A client that gives up makes SendAll return false, which ends the answer early and
            // frees the server for the next connection.
            for (long long sent = 0; open && sent < AnswerBytes; sent += 0x10000)
                open = SendAll(fd, chunk.data(), chunk.size());
            // The empty chunk marks the regular end of a chunked body, so it is sent only when all
            // chunks before it went out.
            if (open)
                SendAll(fd, "0\r\n\r\n", 5);
        }
        ::close(fd);
    }
}

// Leaves the port at 0 for bind, so the system picks a free one, and reads it back with
// getsockname. The socket listens before the fork, so a check may connect before the child has
// reached accept.
pid_t StartServer(quint16& port)
{
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0
        || ::listen(listener, 8) != 0 || ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        std::abort();
    port = ntohs(address.sin_port);
    const pid_t child = ::fork();
    if (child == 0)
        Serve(listener);
    ::close(listener);
    return child;
}

// A field of /proc/self/status in KiB: VmRSS now, VmHWM the peak since the last reset.
long StatusKiB(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        // The field must include its colon, as its length is cut off the line: "VmHWM:   20480 kB"
        // becomes "20480 kB", then 20480.
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').first().toLong();
    }
    return 0;
}

// Writing 5 to clear_refs sets the kernel's VmHWM back to the present resident size.
void ResetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

// Neither marker occurs in what the server sends, so the small answer is accepted and the large
// one can fail only as Unreachable.
const QString Marker1 = QStringLiteral("AnyErrors = true");
const QString Marker2 = QStringLiteral("errors");

void BM_CheckOf100MBAnswer(benchmark::State& state)
{
    for (auto _ : state) {
        // Without the reset the peak would include whatever the program used before this check.
        ResetPeak();
        CConfiguratorCheck check(g_baseUrl + QStringLiteral("/configure?u=1"));
        if (check.Run(Marker1, Marker2) != Unreachable)
            state.SkipWithError("an answer over the cap was not unreachable");
        // The highest peak of all iterations counts, not the last one.
        g_peakKiB = qMax(g_peakKiB, StatusKiB("VmHWM:"));
    }
    state.counters["peak_KiB"] = double(g_peakKiB);
    state.counters["idle_KiB"] = double(g_idleKiB);
}

}

// The check waits for another process, so its CPU time would say little.
BENCHMARK(BM_CheckOf100MBAnswer)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

int main(int argc, char** argv)
{
    quint16 port = 0;
    // The fork comes before the application object, so the child inherits no Qt application state.
    const pid_t server = StartServer(port);
    int result = 0;
    {
        // The inner block destroys the application before the server is killed.
        QCoreApplication application(argc, argv);
        QTemporaryDir home;
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path()));
        for (const char* name : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY"})
            qunsetenv(name);
        theApp.WriteProfileString(QStringLiteral("Configurator"), QStringLiteral("Timeout"), QStringLiteral("120"));
        g_baseUrl = QStringLiteral("http://127.0.0.1:%1").arg(port);

        // Idle: the program after one ordinary check, with its network parts loaded.
        CConfiguratorCheck warmUp(g_baseUrl + QStringLiteral("/small"));
        if (warmUp.Run(Marker1, Marker2) != Accepted) {
            std::fprintf(stderr, "the small answer was not accepted\n");
            result = 1;
        }
        // Runs what the warm-up left in the event queue before the idle memory is read.
        QCoreApplication::processEvents();
        g_idleKiB = StatusKiB("VmRSS:");

        benchmark::Initialize(&argc, argv);
        RatioReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        benchmark::Shutdown();
        if (g_idleKiB > 0 && g_peakKiB > 0)
            std::printf("idle %ld KiB, peak during a check of a 100 MB answer %ld KiB\n"
                        "RATIO check-peak-memory-vs-idle %.2f\n",
                        g_idleKiB, g_peakKiB, double(g_peakKiB) / double(g_idleKiB));
        else
            result = 1;
    }
    ::kill(server, SIGKILL);
    ::waitpid(server, nullptr, 0);
    // 1 when the small answer was refused or a memory figure is missing.
    return result;
}
