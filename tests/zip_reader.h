#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

/// Each entry of the zip at `path`, in the order of its central directory: its name and its
/// bytes, each checked against its CRC. Throws std::runtime_error where the zip cannot be read.
std::vector<std::pair<std::string, std::string>> read_zip(const std::filesystem::path &path);
