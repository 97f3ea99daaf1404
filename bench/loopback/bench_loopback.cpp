// Receives 256 MiB over loopback several ways, side by side in rounds, and reports the rates: a plain recv loop of
// 8192-byte reads (polling like a pump loop, and blocking for comparison), pumpConnection
// with "direct", and pumpConnection with "line:UNIX" (80-byte lines). Then the cost per line for several line lengths,
// which should not depend on how many lines share one read. Report only: nothing here fails on a figure.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "wirelace/wirelace.h"

namespace {

constexpr long long kTotal = 256LL << 20;

long long received = 0;
long long messages = 0;
bool ended = false;

void onEvent(ConnectionEventRecord* record)
{
    if (record->type == EventClosed || record->type == EventFailed || record->type == EventDeleted)
        ended = true;
}

void onData(ConnectionDataRecord* record)
{
    received += record->length;
    ++messages;
}

// A listening socket on loopback whose one client gets total bytes of the pattern.
class Sender {
public:
    Sender(std::string pattern, long long total)
    {
        mListener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(mListener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(mListener, 1);
        socklen_t size = sizeof address;
        ::getsockname(mListener, reinterpret_cast<sockaddr*>(&address), &size);
        port = ntohs(address.sin_port);
        mThread = std::thread([this, pattern = std::move(pattern), total] {
            std::string block;
            while (block.size() < (1 << 20))
                block += pattern;
            const int peer = ::accept(mListener, nullptr, nullptr);
            long long sent = 0;
            while (sent < total) {
                const size_t n =
                    static_cast<size_t>(std::min<long long>(static_cast<long long>(block.size()), total - sent));
                const ssize_t done = ::send(peer, block.data(), n, MSG_NOSIGNAL);
                if (done <= 0)
                    break;
                sent += done;
            }
            ::close(peer);
        });
    }
    ~Sender()
    {
        mThread.join();
        ::close(mListener);
    }
    uint16_t port = 0;

private:
    int mListener = -1;
    std::thread mThread;
};

double seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// A plain loop of 8192-byte reads; polling (non-blocking, like a pump loop) or blocking.
double plainRecv(bool polling)
{
    Sender sender(std::string(80, 'p'), kTotal);
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(sender.port);
    ::connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
    char buffer[8192];
    long long got = 0;
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        const ssize_t n = ::recv(s, buffer, sizeof buffer, polling ? MSG_DONTWAIT : 0);
        if (n < 0 && polling && (errno == EAGAIN || errno == EWOULDBLOCK))
            continue;
        if (n <= 0)
            break;
        got += n;
    }
    const double rate = static_cast<double>(got) / seconds(start);
    ::close(s);
    return rate;
}

// Rate in bytes per second of payload handed to the data callback.
double throughLibrary(const std::u16string& protocol, const std::string& pattern)
{
    Sender sender(pattern, kTotal);
    const std::u16string spec = u"tcp:127.0.0.1:" + [&] {
        const std::string port = std::to_string(sender.port);
        return std::u16string(port.begin(), port.end());
    }();
    received = 0;
    messages = 0;
    ended = false;
    ConnectionHandle c = createConnection(spec.c_str(), protocol.c_str(), &onEvent, &onData);
    if (c == nullptr) {
        std::fprintf(stderr, "createConnection failed\n");
        std::exit(1);
    }
    const auto start = std::chrono::steady_clock::now();
    while (!ended)
        pumpConnection(c);
    return static_cast<double>(received) / seconds(start);
}

// The best of three runs: the machine's other load only ever slows a run down.
template <class Run>
double best(Run run)
{
    double top = 0;
    for (int i = 0; i < 3; ++i)
        top = std::max(top, run());
    return top;
}

} // namespace

int main()
{
    // Side by side: every round runs each way once, so a stretch of load elsewhere on the
    // machine slows all of them alike; each keeps its best round.
    double blocking = 0;
    double polling = 0;
    double direct = 0;
    double line = 0;
    for (int round = 0; round < 5; ++round) {
        blocking = std::max(blocking, plainRecv(false));
        polling = std::max(polling, plainRecv(true));
        direct = std::max(direct, throughLibrary(u"direct", std::string(80, 'd')));
        line = std::max(line, throughLibrary(u"line:UNIX", std::string(79, 'l') + "\n"));
    }
    // The reference is the faster of the two plain loops.
    const double plain = std::max(blocking, polling);
    const double mb = 1024.0 * 1024.0;
    std::printf("plain blocking recv (8192-byte reads): %8.1f MiB/s\n", blocking / mb);
    std::printf("plain polling recv (8192-byte reads):  %8.1f MiB/s\n", polling / mb);
    std::printf("direct through pumpConnection: %8.1f MiB/s  of the faster plain loop %.2f (target >= 0.80)\n",
                direct / mb, direct / plain);
    std::printf("line:UNIX, 80-byte lines:     %8.1f MiB/s  of the faster plain loop %.2f (target >= 0.50)\n",
                line / mb, line / plain);
    std::printf("cost per line by line length (lines per 8192-byte read):\n");
    for (int length : { 20, 80, 800, 4000 }) {
        const double rate = best(
            [&] { return throughLibrary(u"line:UNIX", std::string(static_cast<size_t>(length - 1), 'x') + "\n"); });
        const double linesPerSecond = rate / (length - 1);
        std::printf("  %5d bytes (%6.1f per read): %8.1f ns per line, %6.1f MiB/s\n", length, 8192.0 / length,
                    1e9 / linesPerSecond, rate / mb);
    }
    return 0;
}
