#pragma once

#include "case_listing.h"
#include "package_files.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

/// A case of an upload: the paths its names file line shows, and the files to read, from
/// `files`.
struct UploadCase {
    NamedCase shown; ///< numbered from 1 through the upload
    std::string input;
    std::string answer;
    const PackageFiles *files = nullptr;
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
    const std::string &shown() const { return input ? of->shown.input : of->shown.answer; }
    std::string dotted() const { return dotted_name(of->shown.number, input); }
};

/// Every file of `package`'s cases, in the upload's order: .1.in, .1.out, .2.in, ...
std::vector<CaseFile> case_files(const Package &package);

/// How a step of an upload went: each failure is reported where it happens.
enum class Step {
    ok,
    failed,   ///< something failed; the run goes on
    given_up, ///< the upload is given up, and the run ends
};

/// The worse of `a` and `b`.
Step worse(Step a, Step b);

/// Where -o puts the upload: a folder kept in step with the package, or a zip made afresh.
/// The run calls claim, then plan, begin, put for each file planned, and finish, each in a dry
/// run too, which lists what the run would do and changes nothing.
class UploadSink {
  public:
    virtual ~UploadSink() = default;

    /// Takes OUT for `package`: made, empty, or this same command's upload. Returns whether
    /// it may be used; where not, the one line that refuses it was reported, nothing was
    /// changed, and the run ends with status 2.
    virtual bool claim(const Package &package) = 0;
    /// The files OUT needs, in order: every one for a zip; for a folder, those whose copy is
    /// missing or not its source's.
    virtual std::vector<CaseFile> plan(const Package &package) = 0;
    /// What must come before the first change, so that a cut run is finished by the same
    /// command: a folder's names file, and its old .info out of the way.
    virtual Step begin() = 0;
    /// Puts `file` into OUT under its dotted name, and lists it as copy_line says.
    virtual Step put(const CaseFile &file) = 0;
    /// What makes OUT whole, and .info last, for `count` cases.
    virtual Step finish(int count) = 0;
};

/// The line that lists the copy of `file` to `target`, its dotted name in OUT: "copy FROM
/// OUT/.N.in".
std::string copy_line(const CaseFile &file, std::string_view target);

/// Tells each file that `left_out` holds, a line each. Returns whether there was any.
bool tell_left_out(const LeftOut &left_out);
