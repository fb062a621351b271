#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

/// Each entry of the zip at `path`, in the order of its central directory: its name and its
/// bytes, each checked against its CRC. Throws std::runtime_error where the zip cannot be read.
std::vector<std::pair<std::string, std::string>> read_zip(const std::filesystem::path &path);

/// An entry of a zip the tests make: a symbolic link where `mode` says so (its bytes are where
/// it leads), as a zip made on Unix marks it.
struct TestEntry {
    std::string name;
    std::string bytes;
    unsigned mode = 0;   ///< the Unix mode; 0 for a zip made elsewhere, which keeps none
    bool stored = false; ///< its bytes kept as they are, not compressed
};

/// Writes the zip `path` of `entries`, in order, through minizip's own writer, as another tool
/// could have made it.
void write_test_zip(const std::filesystem::path &path, const std::vector<TestEntry> &entries);

/// Each entry's name and time, as "2020-01-02 03:04:06", in the order of the central directory.
std::vector<std::pair<std::string, std::string>> zip_times(const std::filesystem::path &path);
