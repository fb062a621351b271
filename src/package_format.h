#pragma once

#include "case_listing.h"
#include "folder.h"
#include "natural_order.h"
#include "package_files.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

/// The folder a format's reader is handed: a package's root, or a folder given to -o.
struct FormatRoot {
    std::string path = {}; ///< as the walk joins its paths, from the folder given
    std::string full = {}; ///< its full path; a zip's folders are the zip's and theirs
    std::vector<FolderEntry> entries = {}; ///< its listing, read once
    std::string marker = {};      ///< the path of the row's marker that was read; "" for none
    std::string marker_text = {}; ///< its text, read once as the row was chosen
    const char *marker_fault = nullptr; ///< why it could not be read, for the reader to tell
};

/// What a format's reader asks of the walk that hands it a folder: the package's files, the
/// cases it takes, what it leaves out, and its refusal. Nothing of it reads the disk itself:
/// a walk over a source in memory reads a package the same.
class ReaderContext {
  public:
    virtual ~ReaderContext() = default;

    /// The package's files, as the walk reads them now: a folder on the disk, or a zip.
    virtual const PackageFiles &files() const = 0;
    /// The order names set, unless --order was given: the package's own judge's.
    virtual NameOrder order() const = 0;
    /// Whether a folder's cases and its subfolders go in one order by name.
    virtual bool interleaved() const = 0;
    /// Whether the folder `path` is OUT, which the walk passes over.
    virtual bool is_out(const std::string &path) const = 0;

    /// Takes the cases `found` among the files of `inputs` (listed as `input_entries`),
    /// their answers in `answers` (listed as `answer_entries`), and what it left alone. A
    /// case whose path holds a control character, or whose link leads where the upload may
    /// not read, is left out.
    virtual void take(const FolderCases &found, const std::string &inputs,
                      const std::vector<FolderEntry> &input_entries, const std::string &answers,
                      const std::vector<FolderEntry> &answer_entries) = 0;
    /// As take, the inputs read from `input_files` and the answers from `answer_files`,
    /// where a package's files lie in two places.
    virtual void take_from(const FolderCases &found, const std::string &inputs,
                           const std::vector<FolderEntry> &input_entries,
                           const PackageFiles &input_files, const std::string &answers,
                           const std::vector<FolderEntry> &answer_entries,
                           const PackageFiles &answer_files) = 0;
    /// The files the package was read from before read_from_zip; nullptr where there are
    /// none.
    virtual const PackageFiles *beside() const = 0;
    /// Leaves `what` out of the upload, told as "what: why" once OUT is known to be usable.
    virtual void leave_out(std::string what, std::string why) = 0;
    /// Refuses the package whole, told as "what: why: nothing written"; the run ends with
    /// `status`. The first refusal is the one told.
    virtual void refuse(std::string what, std::string why, int status) = 0;
    /// Whether the package is refused.
    virtual bool refused() const = 0;
    /// The folder handed to the reader, or one it must list, cannot be listed, for `reason`:
    /// the run ends, told as "cannot enter FOLDER: reason".
    virtual void cannot_list(const char *reason) = 0;
    /// Notes the folder of numbered tests `tests`, none of which has its answer yet: the run
    /// ends with the hint to make them.
    virtual void no_answers(const std::string &tests) = 0;
    /// Notes the first file of the folder `path`, listed as `entries`, for a walk that finds
    /// no case to name it.
    virtual void note_first_file(const std::string &path,
                                 const std::vector<FolderEntry> &entries) = 0;
    /// Whether the folder `path` (a path the walk makes) lies within the FOLDERs given, or is
    /// one, its links resolved, or is not there: a package's own file may name a path through
    /// a link.
    virtual bool within_folders(const std::string &path) const = 0;
    /// Opens the zip `path` (a path the walk makes) that a package's own file names, and reads
    /// from it until read_beside. Returns whether it could; otherwise the package is refused:
    /// the zip is no regular file, or leads outside the FOLDERs through a link.
    virtual bool read_from_zip(const std::string &path) = 0;
    /// Reads from the files of the folder given again, after read_from_zip.
    virtual void read_beside() = 0;
};

/// How a folder is known to hold a format. A folder that holds two formats of one rank is
/// refused, naming both; of two ranks, the first below wins.
enum class Known {
    by_marker,  ///< a package's root: one of `markers`, of the row's shape where it has one,
                ///< beside `cases_folder` where the row has one
    by_folders, ///< a package's root: the first of `folder_pairs` whose two folders are there
    by_names,   ///< a folder of cases named as `holds` tells
    always,     ///< anything else: the last row
    by_file,    ///< the FOLDER given is the format's own file: its files name the row
};

/// A format that -o reads: one row of the table in package_formats.cpp, defined beside its
/// reader in a file of its own.
struct PackageFormat {
    const char *name; ///< what a user calls it, for a folder that holds two: "Kattis"
    Known known;
    std::array<const char *, 2> markers = {};
    /// The row's own shape of a marker whose name is common elsewhere; nullptr where any is.
    bool (*shaped)(std::string_view text) = nullptr;
    bool reads_marker = false; ///< the marker's text is read as the row is chosen, for its reader
    const char *cases_folder = nullptr; ///< below the root; nullptr for the root itself
    /// by_folders: the input folders with their answers' beside them, the first there taken.
    std::array<std::array<const char *, 2>, 3> folder_pairs = {};
    /// by_names: whether a folder's listing holds the format's cases.
    bool (*holds)(const std::vector<FolderEntry> &entries) = nullptr;
    /// The folders inside `cases_folder` that hold data for testing the package's
    /// validators, never cases to judge.
    std::array<const char *, 4> no_cases = {};
    /// What the row reads, as --help and "no case to copy" list it; nullptr where its folders
    /// say it ("input/ with output/").
    const char *reads = nullptr;
    /// The order of the package's own judge, where names set it, unless --order is given.
    NameOrder order = NameOrder::natural;
    /// In text order, a folder's cases and its subfolders go in one order by name, as the
    /// judge sorts the paths of the files.
    bool interleaves = false;
    /// Its tests are made by its own scripts (doall.sh), and may be absent from a copy of it.
    bool makes_its_tests = false;
    /// Reads the folder `root`, which holds the format, into `context`.
    void (*read)(ReaderContext &context, FormatRoot &root) = nullptr;
};
