#pragma once
// Faults the dev backend plays instead of (or before) its normal answer, keyed by request path, so
// that the game's handling of slow, broken and failing servers can be tried at will. The table may
// change while the server runs.
//
//   status:CODE  that status (200 to 599) with a one-line text body
//   delay:MS     the normal answer, MS milliseconds late (cut short when the server stops)
//   body:TEXT    200 with TEXT as the body, whatever the path would serve
//   close        a status line and headers promising 1000 bytes, a few of them, then the
//                connection is dropped: the client never gets a complete answer
//   hang         no answer until the server stops, then 503
//   big:MIB      200 with MIB mebibytes of filler ("x"), chunked and made as the client reads it,
//                so that the backend's memory stays small whatever the size
//   redirect:TO  302 to TO, a path on this server (a query may follow): a path pointed at
//                itself is a redirect loop
//   trickle:MS   the normal answer, its body sent one byte every MS milliseconds (1 to 60000):
//                a server too slow to wait for
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace backend {

struct Fault {
    enum class Kind { Status, Delay, Body, Close, Hang, Big, Redirect, Trickle };

    Kind kind = Kind::Status;
    int status = 0;         // Status: the status to answer with
    int delayMs = 0;        // Delay: how long to wait before the normal answer
    std::string body;       // Body: the text answered with 200
    int megabytes = 0;      // Big: the body's size in MiB
    std::string location;   // Redirect: where to
    int intervalMs = 0;     // Trickle: the pause before each byte of the body
    std::string faultText;  // as written, for the request log

    // One of the faults above, as written there; nothing (and `error`) otherwise.
    static std::optional<Fault> Parse(std::string_view faultText, std::string& error);
};

class FaultTable {
  public:
    void Set(const std::string& path, Fault fault);
    void Clear(const std::string& path);
    std::optional<Fault> Find(const std::string& path) const;

    // "PATH=FAULT", PATH being a request path without query.
    bool AddArgument(std::string_view argument, std::string& error);
    // A JSON object {"PATH": "FAULT", ...}; nothing is added when any entry is wrong.
    bool LoadFile(const std::filesystem::path& file, std::string& error);

  private:
    bool Add(std::string_view path, std::string_view faultText, std::string& error);

    mutable std::mutex mutex_;
    std::map<std::string, Fault> faults_;
};

}  // namespace backend
