#pragma once
// A configuration directory stand-in on loopback: it accepts one client, unwraps its
// "packet" frames and answers each request with the frames that the test chooses (none, one
// or several). It runs on its own thread, because the directory client waits in a polling
// loop of its own.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "wirelace/core/ByteArray.h"
#include "wirelace/core/PacketBuffer.h"
#include "wirelace/core/Protocol.h"
#include "wirelace/core/TextConversion.h"

namespace testsupport {

class DirectoryStandIn {
public:
    // The bytes of each reply frame for a request's bytes.
    using Answer = std::function<std::vector<std::string>(const std::string& request)>;

    explicit DirectoryStandIn(Answer answer) : mAnswer(std::move(answer))
    {
        mListener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(mListener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(mListener, 4);
        socklen_t size = sizeof address;
        ::getsockname(mListener, reinterpret_cast<sockaddr*>(&address), &size);
        mPort = ntohs(address.sin_port);
        mThread = std::thread([this] { serve(); });
    }
    ~DirectoryStandIn()
    {
        mStop = true;
        mThread.join();
        ::close(mListener);
    }

    std::u16string address() const { return u"tcp:127.0.0.1:" + wirelace::intToWString(mPort); }
    std::vector<std::string> requests()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mRequests;
    }

    // The UTF-16LE bytes of a text, as the directory's replies and requests carry it.
    static std::string utf16(const std::u16string& text)
    {
        std::string bytes;
        for (char16_t unit : text) {
            bytes.push_back(static_cast<char>(unit & 0xFF));
            bytes.push_back(static_cast<char>(unit >> 8));
        }
        return bytes;
    }

private:
    bool waitReadable(int socket)
    {
        pollfd wanted { socket, POLLIN, 0 };
        while (!mStop) {
            if (::poll(&wanted, 1, 20) > 0)
                return true;
        }
        return false;
    }

    void serve()
    {
        if (!waitReadable(mListener))
            return;
        const int client = ::accept(mListener, nullptr, nullptr);
        std::unique_ptr<wirelace::Protocol> framing = wirelace::createProtocol(u"packet");
        wirelace::PacketBuffer input;
        uint8_t chunk[4096];
        while (waitReadable(client)) {
            const ssize_t got = ::recv(client, chunk, sizeof chunk, 0);
            if (got <= 0)
                break;
            input.appendRaw(chunk, static_cast<int32_t>(got));
            while (std::unique_ptr<wirelace::UnwrapResult> frame = framing->unwrap(input)) {
                input.consume(frame->consumed);
                if (!frame->payload)
                    continue; // heartbeat
                const wirelace::ByteArray& payload = *frame->payload;
                const std::string request(payload.getData(), payload.getData() + payload.length());
                {
                    std::lock_guard<std::mutex> lock(mMutex);
                    mRequests.push_back(request);
                }
                // Every reply frame leaves in one send, so the client reads them together.
                wirelace::PacketBuffer output;
                for (const std::string& reply : mAnswer(request))
                    framing->wrapRaw(reinterpret_cast<const uint8_t*>(reply.data()), static_cast<int32_t>(reply.size()),
                                     output);
                if (output.size() > 0)
                    ::send(client, output.data(), static_cast<size_t>(output.size()), MSG_NOSIGNAL);
            }
        }
        ::close(client);
    }

    Answer mAnswer;
    int mListener = -1;
    uint16_t mPort = 0;
    std::atomic<bool> mStop { false };
    std::mutex mMutex;
    std::vector<std::string> mRequests;
    std::thread mThread;
};

} // namespace testsupport
