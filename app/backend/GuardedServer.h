#pragma once
// An httplib server that a few slow or greedy clients cannot stall. httplib bounds each read of a
// request, but a client that sends a byte now and then (a slowloris) keeps a thread for as long as
// it likes, and enough of them take every thread. This server also bounds the whole of each
// request, from its first byte to its last, and the connections one peer address may hold at once;
// past its share, a peer's new connection is closed unread. The keep-alive timeout and request
// count, the read and write timeouts and the thread pool are httplib's settings, honoured as
// httplib does.
#include <httplib.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

#include "app/backend/PeerConnections.h"

namespace backend {

class GuardedStream;

class GuardedServer final : public httplib::Server {
  public:
    GuardedServer();

    // Before listening.
    GuardedServer& SetRequestTimeLimit(std::chrono::milliseconds limit);
    GuardedServer& SetConnectionsPerPeer(std::size_t count);
    // Told the peer's address of each connection turned away; called from the server's threads.
    GuardedServer& SetRefusalLog(std::function<void(const std::string& peer)> log);

  private:
    bool process_and_close_socket(socket_t sock) override;
    bool Serve(GuardedStream& stream);

    std::chrono::milliseconds requestTimeLimit_{5000};
    PeerConnections peers_;
    std::function<void(const std::string& peer)> refusalLog_;
};

}  // namespace backend
