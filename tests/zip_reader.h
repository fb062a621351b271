#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

/// Each entry of the zip at `path`, in the order of its central directory: its name and its
/// bytes, each checked against its CRC. Throws std::runtime_error where the zip cannot be read.
std::vector<std::pair<std::string, std::string>> read_zip(const std::filesystem::path &path);

/// Each entry's name and time, as "2020-01-02 03:04:06", in the order of the central directory.
std::vector<std::pair<std::string, std::string>> zip_times(const std::filesystem::path &path);
