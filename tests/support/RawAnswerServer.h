#pragma once
// A server on 127.0.0.1 and a free port that answers every request with the same bytes, exactly as
// given, then closes the connection: for answers no HTTP library would write, such as a status
// line holding control characters.
#include <string>
#include <thread>

namespace testing_support {

class RawAnswerServer {
  public:
    explicit RawAnswerServer(std::string answer);  // listening once constructed
    ~RawAnswerServer();                            // stops listening and joins its thread
    RawAnswerServer(const RawAnswerServer&) = delete;
    RawAnswerServer& operator=(const RawAnswerServer&) = delete;

    std::string Url(const std::string& path) const;

  private:
    void Serve();

    std::string answer_;
    int listener_ = -1;
    int port_ = 0;
    std::thread thread_;
};

}  // namespace testing_support
