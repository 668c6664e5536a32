#pragma once
// Live connections counted by the peer's address, so that one client cannot take every thread of
// the server: past its share, a peer's new connections are turned away. Thread-safe.
#include <cstddef>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

namespace backend {

class PeerConnections {
  public:
    // One live connection of a peer, counted until it ends.
    class Claim {
      public:
        Claim(PeerConnections& owner, std::string peer) : owner_(&owner), peer_(std::move(peer)) {}
        Claim(Claim&& other) noexcept
            : owner_(std::exchange(other.owner_, nullptr)), peer_(std::move(other.peer_)) {}
        Claim(const Claim&) = delete;
        Claim& operator=(const Claim&) = delete;
        Claim& operator=(Claim&&) = delete;
        ~Claim();

      private:
        PeerConnections* owner_;
        std::string peer_;
    };

    explicit PeerConnections(std::size_t perPeer) : perPeer_(perPeer) {}

    void SetPerPeer(std::size_t perPeer);
    // A claim on one more connection of `peer`, or nothing when it holds its share already.
    std::optional<Claim> Take(const std::string& peer);

  private:
    void Release(const std::string& peer);

    std::mutex mutex_;
    std::size_t perPeer_;
    std::map<std::string, std::size_t, std::less<>> live_;  // only peers with a connection
};

}  // namespace backend
