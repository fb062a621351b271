#pragma once

#include "held_upload.h"
#include "package.h"

#include <cstdint>
#include <string>
#include <vector>

/// What the check found of one file of the upload, against OUT's file of its dotted name.
struct FileCheck {
    enum class Found {
        same,       ///< OUT's holds the very bytes
        differs,    ///< OUT's holds others
        missing,    ///< OUT has none
        unreadable, ///< OUT's, or the source, cannot be read through
    };
    Found found = Found::same;
    std::string reason;          ///< why it could not be read, where unreadable
    bool source_failed = false;  ///< the reason is the source's, not OUT's
    std::uint64_t size = 0;      ///< the source's, in bytes
    std::uint64_t held_size = 0; ///< OUT's, as read
    std::uint64_t first_difference = 0; ///< where OUT's first differs, from 0
    std::uint32_t crc = 0;       ///< the source's CRC-32
    std::uint32_t held_crc = 0;  ///< OUT's
    unsigned kinds = 0;          ///< the source's TextKind bits
};

/// Reads `file` through beside OUT's file `held`, through `reader`, each byte once on each
/// side and in memory that does not grow with them; OUT's to its end, for its size and CRC.
FileCheck check_file(const CaseFile &file, HeldReader &reader, const std::string &held);

/// Checks every file of `files` against OUT's of its dotted name, as check_file does, a
/// source's run at a time: on up to four of the cores the process may use where the source is
/// the disk, on one where it is a zip. The results are in the order of `files`.
std::vector<FileCheck> check_files(const std::vector<CaseFile> &files, const HeldUpload &out);
