#pragma once

#include <string>
#include <vector>

/// An entry of a tar the tests make, written field by field with no tar library's help, so
/// that its headers may say what no tool would write.
struct TarTestEntry {
    std::string name;
    std::string bytes;
    char type = '0';       ///< '0' a file, '1' a hard link, '2' a symbolic link, '5' a folder, '6' a FIFO
    std::string link = {}; ///< where a link leads
    long long modified = 1735689600; ///< 2025-01-01 00:00 UTC
};

/// The ustar archive of `entries`, in order, a name longer than 100 bytes given in a pax
/// header, closed by its two blocks of zeros.
std::string tar_of(const std::vector<TarTestEntry> &entries);

/// `bytes` gzipped, in one member, by zlib.
std::string gzip_of(const std::string &bytes);
