#pragma once

#include "package.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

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
