/*
 * Every socket read and write first waits in WaitFor, which polls under a time limit and, for
 * input, also watches the listening socket for a stop. AwaitRequest has to run before each
 * request: it sets deadline_, which caps each later wait for input, so slowly sent bytes all draw
 * on one allowance. Input goes through buffer_, where begin_ and end_ enclose the bytes not yet
 * handed out; when they are equal, the next read goes to the socket.
 */
#include "app/backend/GuardedStream.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace backend {
namespace {

// Long enough to cost nothing, short enough that a stop is seen at once.
constexpr auto kSlice = std::chrono::milliseconds(50);

// An address of another family leaves ip empty and port as it was.
void AddressOf(const sockaddr_storage& address, std::string& ip, int& port) {
    char text[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET) {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
        inet_ntop(AF_INET, &v4.sin_addr, text, sizeof(text));
        port = ntohs(v4.sin_port);
    } else if (address.ss_family == AF_INET6) {
        const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
        inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof(text));
        port = ntohs(v6.sin6_port);
    }
    ip = text;
}

}  // namespace

GuardedStream::GuardedStream(socket_t socket, const std::atomic<socket_t>& listening,
                             std::chrono::microseconds readTimeout, std::chrono::microseconds writeTimeout)
    : socket_(socket), listening_(listening), readTimeout_(readTimeout), writeTimeout_(writeTimeout) {}

bool GuardedStream::AwaitRequest(std::chrono::microseconds idle, std::chrono::microseconds requestTime) {
    deadline_ = Clock::time_point::max();
    // Bytes left over from the last read are already the next request's beginning, so there is no
    // wait and its time starts at once.
    if (begin_ == end_ && WaitFor(POLLIN, Clock::now() + idle, true) != Wait::Ready) return false;
    deadline_ = Clock::now() + requestTime;
    return true;
}

bool GuardedStream::is_readable() const {
    if (begin_ != end_) return true;
    // The nearer limit wins: with a read timeout of 5 s and 2 s of the request left, the wait is 2
    // s.
    return WaitFor(POLLIN, std::min(Clock::now() + readTimeout_, deadline_), true) == Wait::Ready;
}

bool GuardedStream::is_writable() const {
    // The request's deadline bounds what arrives, not the answer, so only the write timeout
    // applies here.
    if (WaitFor(POLLOUT, Clock::now() + writeTimeout_, false) != Wait::Ready) return false;
    // Writable, but a client that hung up has nothing more to take: a peek reads its end.
    pollfd readable{socket_, POLLIN, 0};
    if (poll(&readable, 1, 0) <= 0) return true;
    char byte = 0;
    // The peek leaves a pipelined request's bytes in place; 0 means the client closed its side and
    // -1 an error, and both count as not writable.
    return recv(socket_, &byte, 1, MSG_PEEK | MSG_DONTWAIT) > 0;
}

ssize_t GuardedStream::read(char* ptr, size_t size) {
    if (begin_ == end_) {
        const Clock::time_point until = std::min(Clock::now() + readTimeout_, deadline_);
        const Wait wait = WaitFor(POLLIN, until, true);
        if (wait != Wait::Ready) {
            // Set only when the request's deadline was the nearer limit; a plain read timeout or a
            // stop returns -1 too but leaves this false.
            timedOut_ = wait == Wait::TimedOut && until == deadline_;
            return -1;
        }
        ssize_t got = 0;
        do {
            got = recv(socket_, buffer_.data(), buffer_.size(), 0);
        } while (got < 0 && errno == EINTR);
        // An end of input (0) or an error goes to the caller unchanged, and the buffer stays
        // empty.
        if (got <= 0) return got;
        begin_ = 0;
        end_ = static_cast<std::size_t>(got);
    }
    // If 300 bytes are held and 100 asked for, begin_ moves on by 100 and the other 200 serve
    // later reads without touching the socket.
    const std::size_t taken = std::min(size, end_ - begin_);
    std::memcpy(ptr, buffer_.data() + begin_, taken);
    begin_ += taken;
    return static_cast<ssize_t>(taken);
}

ssize_t GuardedStream::write(const char* ptr, size_t size) {
    if (!is_writable()) return -1;
    ssize_t sent = 0;
    do {
        // Without MSG_NOSIGNAL, writing to a closed connection would raise SIGPIPE. Fewer bytes
        // than asked may go out, and the count returned says how many.
        sent = send(socket_, ptr, size, MSG_NOSIGNAL);
    } while (sent < 0 && errno == EINTR);
    return sent;
}

void GuardedStream::get_remote_ip_and_port(std::string& ip, int& port) const {
    sockaddr_storage address{};
    socklen_t length = sizeof(address);
    if (getpeername(socket_, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        AddressOf(address, ip, port);
}

void GuardedStream::get_local_ip_and_port(std::string& ip, int& port) const {
    sockaddr_storage address{};
    socklen_t length = sizeof(address);
    if (getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        AddressOf(address, ip, port);
}

GuardedStream::Wait GuardedStream::WaitFor(short events, Clock::time_point until, bool untilStop) const {
    for (;;) {
        if (untilStop && listening_ == INVALID_SOCKET) return Wait::Ended;
        const auto now = Clock::now();
        if (now >= until) return Wait::TimedOut;
        const auto slice = std::min<Clock::duration>(until - now, kSlice);
        pollfd entry{socket_, events, 0};
        // Rounded up, as 0.3 ms cut down to 0 would make the loop spin until the limit.
        const int ready =
            poll(&entry, 1, static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(slice).count()));
        // Hang-ups and errors are reported here as well, and the recv or send that follows then
        // finds out which.
        if (ready > 0) return Wait::Ready;
        if (ready < 0 && errno != EINTR) return Wait::Ended;
    }
}

}  // namespace backend
