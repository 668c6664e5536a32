/*
 * Reads and writes whole files in binary mode, so that line breaks are not translated.
 */
#include "support/Files.h"

#include <fstream>
#include <sstream>

namespace testing_support {

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    // A bare file name has no parent, and there is no folder to create for it.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    // The temporary stream closes at the end of this statement, so the file can be read back at
    // once.
    std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace testing_support
