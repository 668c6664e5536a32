/*
 * Builds a table of bad paths, each with a function that creates the thing in a given folder and
 * the words its refusal should contain. Nothing touches the disk until a case's make is called.
 */
#include "support/HostileFiles.h"

#include <sys/stat.h>

#include <filesystem>
#include <stdexcept>

#include "support/Files.h"

namespace testing_support {

std::vector<HostileFile> HostileFiles(std::size_t maxBytes) {
    return {
        {"missing", [](const TempDir& dir) { return dir.File("missing"); }, "No such file or directory"},
        {"folder",
         [](const TempDir& dir) {
             std::filesystem::create_directory(dir.File("folder"));
             return dir.File("folder");
         },
         "is a folder"},
        {"endless device", [](const TempDir&) { return std::string("/dev/zero"); }, "is not a regular file"},
        {"FIFO",
         [](const TempDir& dir) {
             if (mkfifo(dir.File("fifo").c_str(), 0600) != 0) throw std::runtime_error("cannot make a FIFO");
             return dir.File("fifo");
         },
         "is not a regular file"},
        {"too large",
         [maxBytes](const TempDir& dir) {
             WriteFile(dir.File("large"), "");
             // Growing an empty file by its size alone writes no data, so even a large limit is
             // cheap. With maxBytes 100 the file has 101 bytes, the smallest size over the limit.
             std::filesystem::resize_file(dir.File("large"), maxBytes + 1);
             return dir.File("large");
         },
         "is larger than " + std::to_string(maxBytes) + " bytes"},
    };
}

}  // namespace testing_support
