#pragma once

#include "run_common.h"
#include "upload_sink.h"

#include <memory>

/// -o into the zip `out`: its entries are .1.in, .1.out, ... of the cases, in order, then
/// .info, each at its top with its file's time, made in a temporary file beside it and renamed
/// over it once on the disk. An `out` that is there is replaced only where it is a zip of such
/// entries alone. On the first failure the upload is given up, and the zip that was there
/// stays as it was.
std::unique_ptr<UploadSink> zip_sink(const char *out, const RunOptions &options);
