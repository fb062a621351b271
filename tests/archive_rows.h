#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

/// Runs -o, and its dry run, of the archive `given` in `dir` into a folder OUT and a zip OUT:
/// each tells `messages` (one line each) with `status`, leaves the archive as it was, and
/// writes the upload of `cases` (each one's input and answer), or nothing where there are none.
void expect_archive_read(const std::filesystem::path &dir, const std::string &given,
                         const std::vector<std::string> &messages, int status,
                         const std::vector<std::pair<std::string, std::string>> &cases);
