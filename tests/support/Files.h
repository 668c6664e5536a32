#pragma once
// Whole files read and written in one call, bytes as they are.
#include <filesystem>
#include <string>

namespace testing_support {

// Empty when the file cannot be read.
std::string ReadFile(const std::filesystem::path& path);
// Creates the parent folders first.
void WriteFile(const std::filesystem::path& path, const std::string& bytes);

}  // namespace testing_support
