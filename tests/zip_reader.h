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
    unsigned mode = 0;       ///< the Unix mode; 0 for a zip made elsewhere, which keeps none
    bool stored = false;     ///< its bytes kept as they are, not compressed
    unsigned attributes = 0; ///< MS-DOS attributes: 0x20 on Windows, 0x10 a folder
    unsigned long dos_time = 0x5a210000; ///< 2025-01-01 00:00
};

/// Writes the zip `path` of `entries`, in order, through minizip's own writer, as another tool
/// could have made it.
void write_test_zip(const std::filesystem::path &path, const std::vector<TestEntry> &entries);

/// Each entry's name and time, as "2020-01-02 03:04:06", in the order of the central directory.
std::vector<std::pair<std::string, std::string>> zip_times(const std::filesystem::path &path);

/// An entry stored as it is, written field by field with no zip library's help, so that its
/// headers may say what its data is not.
struct RawEntry {
    std::string name;
    std::string bytes;
    long long said_size = -1; ///< the size its data has once read, as both headers give it; -1
                              ///< for the true one
    unsigned method = 0;      ///< as the headers give it: 0 stored, 14 LZMA, ...
    unsigned flags = 0;       ///< bit 0: encrypted
    long long at = -1; ///< where its directory entry says its local header lies; -1 for its own
    unsigned mode = 0; ///< the Unix mode; 0 for a zip made elsewhere, which keeps none
};

/// The bytes of a zip of `entries`, their data in the file `last_to_first` or in order; the
/// central directory lists them in order either way. The zip's comment is `comment`.
std::string raw_zip(const std::vector<RawEntry> &entries, bool last_to_first = false,
                    const std::string &comment = "");

/// Writes raw_zip's bytes to the file `path`.
void write_raw_zip(const std::filesystem::path &path, const std::vector<RawEntry> &entries,
                   bool last_to_first = false, const std::string &comment = "");
