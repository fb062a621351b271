#pragma once

#include "names_file.h"
#include "package.h"
#include "run_common.h"
#include "upload_sink.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

/// What the names file of an upload folder whose full path is `out_full` keeps of `package`,
/// written by a run started in the current folder: its text, where it was made from, and each
/// case's files by number (none at 0), as paths from OUT.
struct UploadNames {
    std::string text;
    UploadOrigin origin;
    std::vector<std::array<std::string, 2>> sources;
};
UploadNames upload_names(const Package &package, const std::string &out_full);

/// -o into the folder `out`, kept in step with the package: made, or empty, or made by this
/// same command, however its FOLDERs were typed and from wherever. Its files are the dotted
/// copies, ".caseconv-names" (the number and the paths of each case's files, from where the
/// run was started, and where it was made from) and, last, ".info". A copy is made under a
/// temporary name, flushed with the others of its batch and renamed to its dotted name; one
/// that is its source's (upload_check.h) is left as it is, and the copies of cases that are
/// gone are removed. A run cut short is finished by the same command.
std::unique_ptr<UploadSink> folder_sink(const char *out, const RunOptions &options);
