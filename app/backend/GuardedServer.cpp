/*
 * Each socket is wrapped in a GuardedStream and counted against its peer's share, and with a claim
 * in hand Serve answers its requests one after another; without one it is closed unread. The claim
 * is held for the whole of Serve, so a slow answer still counts. Worker threads read the time
 * limit and the refusal log without a lock, which is why both are set before listening.
 */
#include "app/backend/GuardedServer.h"

#include <sys/socket.h>
#include <unistd.h>

#include "app/backend/GuardedStream.h"

namespace backend {
namespace {

constexpr std::size_t kDefaultConnectionsPerPeer = 8;

// Joins a timeout kept in two parts: 5 and 250000 give 5250000 microseconds.
std::chrono::microseconds Duration(time_t seconds, time_t microseconds) {
    return std::chrono::seconds(seconds) + std::chrono::microseconds(microseconds);
}

}  // namespace

GuardedServer::GuardedServer() : peers_(kDefaultConnectionsPerPeer) {}

GuardedServer& GuardedServer::SetRequestTimeLimit(std::chrono::milliseconds limit) {
    requestTimeLimit_ = limit;
    return *this;
}

GuardedServer& GuardedServer::SetConnectionsPerPeer(std::size_t count) {
    peers_.SetPerPeer(count);
    return *this;
}

GuardedServer& GuardedServer::SetRefusalLog(std::function<void(const std::string& peer)> log) {
    refusalLog_ = std::move(log);
    return *this;
}

bool GuardedServer::process_and_close_socket(socket_t sock) {
    GuardedStream stream(sock, svr_sock_, Duration(read_timeout_sec_, read_timeout_usec_),
                         Duration(write_timeout_sec_, write_timeout_usec_));
    // Stays empty when the socket gives no address; such connections share one count.
    std::string peer;
    int port = 0;
    stream.get_remote_ip_and_port(peer, port);
    bool served = false;
    if (auto claim = peers_.Take(peer)) {
        served = Serve(stream);
    } else if (refusalLog_) {
        refusalLog_(peer);
    }
    shutdown(sock, SHUT_RDWR);
    close(sock);
    return served;
}

// httplib's own connection loop, with each request bounded as a whole.
bool GuardedServer::Serve(GuardedStream& stream) {
    bool served = false;
    // With a count of 3, left runs 3, 2, 1, and the last pass asks process_request to close.
    for (std::size_t left = keep_alive_max_count_; left > 0 && svr_sock_ != INVALID_SOCKET; --left) {
        if (!stream.AwaitRequest(std::chrono::seconds(keep_alive_timeout_sec_), requestTimeLimit_)) break;
        bool connectionClosed = false;
        served = process_request(stream, left == 1, connectionClosed, nullptr);
        // After a timeout the stream may stand in the middle of a request, so what follows cannot
        // be read as a new one.
        if (!served || connectionClosed || stream.RequestTimedOut()) break;
    }
    return served;
}

}  // namespace backend
