#pragma once

#include "run_common.h"
#include "upload_sink.h"

#include <memory>

/// Where -o puts its upload, by OUT's name: a zip where `out` ends in .zip, in any case
/// (upload_zip.h); a folder otherwise (upload_folder.h).
std::unique_ptr<UploadSink> upload_sink_for(const char *out, const RunOptions &options);
