#include "platform/services/BoundedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace services {
namespace {

class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

  private:
    int fd_;
};

std::string TooLarge(std::size_t maxBytes) {
    return "is larger than " + std::to_string(maxBytes) + " bytes";
}

// The type is checked on the opened file, not on the path, so nothing can swap it in between.
std::optional<std::string> RefusalOf(const struct stat& info, std::size_t maxBytes) {
    if (S_ISDIR(info.st_mode)) return "is a folder";
    if (!S_ISREG(info.st_mode)) return "is not a regular file (a device, FIFO or socket)";
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) return TooLarge(maxBytes);
    return std::nullopt;
}

}  // namespace

std::optional<std::string> BoundedFile::Read(const std::filesystem::path& path, std::size_t maxBytes,
                                             std::string& error) {
    // Non-blocking, so that opening a FIFO without a writer returns at once and is then refused.
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (file.get() < 0) {
        error = std::strerror(errno);
        return std::nullopt;
    }
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) {
        error = std::strerror(errno);
        return std::nullopt;
    }
    if (auto refusal = RefusalOf(info, maxBytes)) {
        error = *refusal;
        return std::nullopt;
    }
    std::string bytes(static_cast<std::size_t>(info.st_size), '\0');
    std::size_t size = 0;
    // Up to one byte past the bound: a file that grew since fstat (or reports no size, as /proc
    // does) is still refused rather than read without end.
    for (;;) {
        if (size == bytes.size()) bytes.resize(std::min(maxBytes + 1, std::max<std::size_t>(4096, size * 2)));
        const ssize_t got = ::read(file.get(), bytes.data() + size, bytes.size() - size);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            error = std::strerror(errno);
            return std::nullopt;
        }
        if (got == 0) break;
        size += static_cast<std::size_t>(got);
        if (size > maxBytes) {
            error = TooLarge(maxBytes);
            return std::nullopt;
        }
    }
    bytes.resize(size);
    return bytes;
}

}  // namespace services
