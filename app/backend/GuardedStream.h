#pragma once
// One connection as the server reads requests from and writes answers to it, with a bound on each
// whole request: from its first byte, the request line, the headers and the body must all arrive
// within the request time, however the client spaces its bytes. Every wait also ends at the read
// or write timeout, and a read at once when the server stops listening. Bytes read ahead (a pipelined
// next request) are kept for the next request on the connection.
#include <httplib.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <string>

namespace backend {

class GuardedStream final : public httplib::Stream {
  public:
    using Clock = std::chrono::steady_clock;

    GuardedStream(socket_t socket, const std::atomic<socket_t>& listening,
                  std::chrono::microseconds readTimeout, std::chrono::microseconds writeTimeout);

    // Waits up to `idle` for the next request's first byte (true), or for the connection to end
    // (false); the request then has `requestTime` to arrive in full.
    bool AwaitRequest(std::chrono::microseconds idle, std::chrono::microseconds requestTime);
    // Whether a read gave up because the request ran past its time.
    bool RequestTimedOut() const { return timedOut_; }

    bool is_readable() const override;
    bool is_writable() const override;
    ssize_t read(char* ptr, size_t size) override;
    ssize_t write(const char* ptr, size_t size) override;
    void get_remote_ip_and_port(std::string& ip, int& port) const override;
    void get_local_ip_and_port(std::string& ip, int& port) const override;
    socket_t socket() const override { return socket_; }

  private:
    enum class Wait { Ready, TimedOut, Ended };
    // Polls for `events` until `until`, in short slices so that a stopping server is noticed
    // where `untilStop`; an answer already under way is still written out.
    Wait WaitFor(short events, Clock::time_point until, bool untilStop) const;

    socket_t socket_;
    const std::atomic<socket_t>& listening_;
    std::chrono::microseconds readTimeout_;
    std::chrono::microseconds writeTimeout_;
    Clock::time_point deadline_ = Clock::time_point::max();
    bool timedOut_ = false;
    std::array<char, 4096> buffer_{};
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
};

}  // namespace backend
