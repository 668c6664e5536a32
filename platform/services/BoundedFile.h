#pragma once
// Reads a file the user names (settings, a script, scenes, a fault list) whole, but only when it is
// a regular file of bounded size: a folder, a device that never ends (/dev/zero), a FIFO nobody
// writes to or a file of gigabytes must end in a clear refusal, never in a read that runs forever
// or fills the memory.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace services {

class BoundedFile {
  public:
    // The file's bytes; nothing when it cannot be opened, is no regular file or holds more than
    // `maxBytes`, with `error` saying which ("is a folder", the system's reason, ...).
    static std::optional<std::string> Read(const std::filesystem::path& path, std::size_t maxBytes,
                                           std::string& error);
};

}  // namespace services
