#pragma once
// Paths a user may name where a text file belongs but that hold no readable text of a sane size:
// each must be refused with its reason, at once, without reading forever or into memory.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace testing_support {

struct HostileFile {
    std::string name;
    std::function<std::string(const TempDir&)> make;  // makes it in the folder, returns its path
    std::string reason;                               // what the refusal says
};

// A missing file, a folder, a device that never ends, a FIFO nobody writes to, and a (sparse)
// file one byte larger than `maxBytes`.
std::vector<HostileFile> HostileFiles(std::size_t maxBytes);

}  // namespace testing_support
