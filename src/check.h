#pragma once

#include "run_common.h"

#include <vector>

/// The whole run of --check -o: reads the cases of `folders` as run_output reads them, and OUT
/// (a folder or a zip) as it is, and tells each way OUT differs from what that run would
/// write, a line each: a file whose bytes differ, one missing, one that run would not write,
/// a case in another's place, a wrong .info, a names file that lists other files. What a judge
/// may read otherwise (line endings, a byte-order mark, bytes that are not UTF-8, an empty
/// file, no final newline) is told a line per kind, changing no status; OUT that is the upload
/// gets one summary on standard output. Nothing is written, anywhere. Returns 0 where OUT is
/// the upload, 1 where it differs or is not there, 2 where it or a case cannot be read.
int run_check(const char *out, const std::vector<const char *> &folders, const RunOptions &options);
