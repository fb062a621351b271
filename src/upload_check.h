#pragma once

#include "folder.h"
#include "zip_archive.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// Where a copy is made first, in an upload folder, before it is flushed and renamed to its
/// dotted name (".caseconv-copy.1.in" for ".1.in"), so that a dotted name always holds a whole
/// copy.
constexpr std::string_view kCopyPrefix = ".caseconv-copy";

/// What an upload folder holds, by name, against an upload of `count` cases.
struct HeldFiles {
    std::vector<unsigned char> dotted; ///< for N up to the count: 1 where .N.in is there, 2 .N.out
    bool info = false;
    bool ours = true;       ///< nothing but what a run of -o leaves, each a regular file
    bool temps_only = true; ///< only what a run cut before its names file was in place leaves
    std::vector<std::string> temps;   ///< what a cut run left under a temporary name
    std::vector<std::string> surplus; ///< the copies of cases that are gone, in number order

    bool has(int number, bool input) const;
};

/// What the folder listed as `entries` holds, for an upload of `count` cases.
HeldFiles held_files(const std::vector<FolderEntry> &entries, int count);

/// What the refresh knows of one file of the upload.
struct CopyState {
    bool held = false;        ///< OUT has a file under its dotted name
    bool same_source = false; ///< the names file says it was made from the file the case has now
    std::optional<FileStamp> copy;   ///< the copy's stamp, where it has one
    std::optional<FileStamp> source; ///< its source's, where it has one to trust
};

/// The quick check, the one rule of a refresh: a copy stays where it was made from that very
/// file (a case renumbered since holds another's copy, of the same size and time it may be),
/// and both are regular files of the same size and modification time.
bool copy_is_current(const CopyState &state);

/// What the refresh knows of the entry `entry` of a zip OUT (nullptr for none) at the place of
/// the file named `dotted` in OUT, whose source's stamp is `source`: held where it has that
/// name and its data is deflated (a stored entry would be carried over as deflated data); its
/// source is the file the case has now, for a zip holds no names file and the entry's CRC is
/// checked against the source's after; both stamps are sizes and times to the two seconds a
/// zip keeps.
CopyState entry_state(const ZipEntry *entry, std::string_view dotted,
                      const std::optional<FileStamp> &source);

/// The files of an upload, each known as `states` says, that the refresh copies anew, in
/// order: each whose copy is not current.
std::vector<std::size_t> copies_to_make(const std::vector<CopyState> &states);
