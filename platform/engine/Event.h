#pragma once
// A multicast notification: handlers are added and removed by the id that Add returns, and run
// in the order they were added. Raising runs over a snapshot, so a handler may add or remove.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class Event {
  public:
    using Handler = std::function<void(Args...)>;
    using Id = uint64_t;

    Id Add(Handler handler) {
        const Id id = ++lastId_;
        handlers_.emplace_back(id, std::move(handler));
        return id;
    }
    void Remove(Id id) {
        std::erase_if(handlers_, [id](const auto& entry) { return entry.first == id; });
    }
    bool HasSubscribers() const { return !handlers_.empty(); }
    std::size_t SubscriberCount() const { return handlers_.size(); }

    void Raise(Args... args) const {
        const auto snapshot = handlers_;
        for (const auto& [id, handler] : snapshot) {
            if (IsSubscribed(id)) handler(args...);
        }
    }

  private:
    bool IsSubscribed(Id id) const {
        for (const auto& entry : handlers_) {
            if (entry.first == id) return true;
        }
        return false;
    }

    std::vector<std::pair<Id, Handler>> handlers_;
    Id lastId_ = 0;
};

}  // namespace engine
