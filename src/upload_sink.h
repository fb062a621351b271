#pragma once

#include "package.h"
#include "run_common.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

/// A file of an upload as a sink's plan has it: to copy anew, or to keep as OUT holds it.
struct PlannedFile {
    CaseFile file;
    bool copy;
};

/// Where -o puts the upload: a folder kept in step with the package, or a zip made afresh.
/// The run calls claim, then plan, begin, put for each file planned, and finish, each in a dry
/// run too, which lists what the run would do and changes nothing. Each tells its failures
/// through the run's outcome; after a refusal the run calls nothing more.
class UploadSink {
  public:
    virtual ~UploadSink() = default;

    /// Takes OUT for `package`: made, empty, or this same command's upload. Where it may not be
    /// used, the one line that refuses it is told, nothing is changed, and the run ends with
    /// status 2.
    virtual void claim(const Package &package, RunOutcome &outcome) = 0;
    /// Every file of the upload, in its order, each to copy or to keep as OUT holds it: the
    /// quick check of upload_check.h says which.
    virtual std::vector<PlannedFile> plan(const Package &package) = 0;
    /// Reads what `planned` copies from a zip before anything of OUT changes, each entry
    /// inflated once and its CRC checked: a dry run reads it to no end, a folder OUT into the
    /// temporary files put then renames. Where one is damaged, the run is refused as "FILE:
    /// REASON: nothing written", status 2, and nothing of OUT is left changed.
    virtual void read_first(const std::vector<PlannedFile> &planned, RunOutcome &outcome) = 0;
    /// What must come before the first change, so that a cut run is finished by the same
    /// command: a folder's names file, and its old .info out of the way.
    virtual void begin(RunOutcome & /*outcome*/) {}
    /// Puts the file planned into OUT under its dotted name, copied anew or kept, and lists a
    /// copy as copy_line says.
    virtual void put(const PlannedFile &planned, RunOutcome &outcome) = 0;
    /// What makes OUT whole, and .info last, for `count` cases.
    virtual void finish(int count, RunOutcome &outcome) = 0;
};

/// Reads each file that `planned` copies from a zip, to no end, as a dry run's read_first.
/// Returns whether each passed; at the first that does not, the run is refused.
bool verify_planned(const std::vector<PlannedFile> &planned, RunOutcome &outcome);

/// The line that lists the copy of `file` to `target`, its dotted name in OUT: "copy FROM
/// OUT/.N.in".
std::string copy_line(const CaseFile &file, std::string_view target);
