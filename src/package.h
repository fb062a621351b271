#pragma once

#include "case_listing.h"
#include "package_files.h"
#include "run_common.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

/// A case of an upload: the paths its names file line shows, and the files to read, from
/// `files`, its answer from `answer_files` where it is read from another source.
struct UploadCase {
    NamedCase shown; ///< numbered from 1 through the upload
    std::string input;
    std::string answer;
    const PackageFiles *files = nullptr;
    const PackageFiles *answer_files = nullptr;
};

/// The cases of every FOLDER given, as a walk of them found them, and what it left out.
struct Package {
    std::vector<std::string> roots; ///< each FOLDER's full path, its links resolved
    std::vector<std::unique_ptr<PackageFiles>> sources; ///< what the cases' files are read from
    std::vector<UploadCase> cases;
    LeftOut left_out; ///< told once OUT is known to be usable, so that a refusal comes alone
};

/// One file of an upload: the input or the answer of a case.
struct CaseFile {
    const UploadCase *of;
    bool input;

    const std::string &source() const { return input ? of->input : of->answer; }
    /// What source() is read from.
    const PackageFiles *files() const
    {
        return input || of->answer_files == nullptr ? of->files : of->answer_files;
    }
    const std::string &shown() const { return input ? of->shown.input : of->shown.answer; }
    std::string dotted() const { return dotted_name(of->shown.number, input); }
    /// Its place in the upload's order, from 0: .1.in, .1.out, .2.in, ...
    std::size_t index() const
    {
        return 2 * (static_cast<std::size_t>(of->shown.number) - 1) + (input ? 0 : 1);
    }
};

/// Every file of `package`'s cases, in the upload's order: .1.in, .1.out, .2.in, ...
std::vector<CaseFile> case_files(const Package &package);

/// Calls `each` with the bounds, first and past the last, of each run of `files` read from one
/// source, in order: a source is asked of a run's files at once.
void each_source_run(const std::vector<CaseFile> &files,
                     const std::function<void(std::size_t first, std::size_t last)> &each);

/// Tells each file that `left_out` holds, a line each, as failures of `outcome`.
void tell_left_out(const LeftOut &left_out, RunOutcome &outcome);
