/*
 * Keeps a count per peer address under one mutex: Take raises it and hands out a Claim, whose
 * destructor lowers it through Release.
 */
#include "app/backend/PeerConnections.h"

namespace backend {

PeerConnections::Claim::~Claim() {
    // A moved-from claim has no owner, so each connection is given back once.
    if (owner_ != nullptr) owner_->Release(peer_);
}

void PeerConnections::SetPerPeer(std::size_t perPeer) {
    std::lock_guard lock(mutex_);
    perPeer_ = perPeer;
}

std::optional<PeerConnections::Claim> PeerConnections::Take(const std::string& peer) {
    std::lock_guard lock(mutex_);
    std::size_t& live = live_[peer];
    if (live >= perPeer_) {
        // With a share of 0 the lookup above has just made this entry, and it must not stay.
        if (live == 0) live_.erase(peer);
        return std::nullopt;
    }
    ++live;
    return Claim(*this, peer);
}

void PeerConnections::Release(const std::string& peer) {
    std::lock_guard lock(mutex_);
    const auto found = live_.find(peer);
    if (found != live_.end() && --found->second == 0) live_.erase(found);
}

}  // namespace backend
