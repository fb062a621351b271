#pragma once

#include "case_listing.h"
#include "package_files.h"
#include "run_common.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

/// A case of an upload: the paths its names file line shows, and the files to read, from
/// `files`.
struct UploadCase {
    NamedCase shown;
    std::string input;
    std::string answer;
    const PackageFiles *files = &disk_files();
};

/// Whether the OUT of -o names a zip: it ends in ".zip", in any case.
bool is_zip_name(std::string_view out);

/// -o into the zip `out`: its entries are .1.in, .1.out, ... of `cases`, in order, then .info,
/// each at its top, made in a temporary file beside it and renamed over it once on the disk.
/// An `out` that is there is replaced only where it is a zip of such entries alone. What the
/// walk `left_out` is told once `out` is known to be usable. Returns the exit status.
int write_zip_upload(const char *out, const std::vector<UploadCase> &cases,
                     const std::vector<std::pair<std::string, std::string>> &left_out,
                     const RunOptions &options);
