/*
 * Runs the tool on one archive for a folder and for a zip, first dry and then for real, and holds
 * both runs to the same messages and status. The archive's bytes are read before the first run, so
 * a change made by either run shows.
 */
#include "archive_rows.h"

#include "test_support.h"
#include "tool_process.h"
#include "zip_reader.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

void expect_archive_read(const fs::path &dir, const std::string &given,
                         const std::vector<std::string> &messages, int status,
                         const std::vector<std::pair<std::string, std::string>> &cases)
{
    const std::string was = read_file(dir / given);
    std::string told;
    for (const std::string &m : messages)
        told += line(m);
    for (const char *out : {"up", "up.zip"}) {
        SCOPED_TRACE(out);
        // The dry run goes first, before this loop has made OUT; afterwards it would meet a
        // finished upload.
        const ToolRun dry = run_tool(dir, "", {"-n", "-o", out, given});
        const ToolRun run = run_tool(dir, "", {"-o", out, given});
        EXPECT_EQ(run.err, told);
        EXPECT_EQ(run.status, status);
        EXPECT_EQ(dry.err, run.err);
        EXPECT_EQ(dry.status, run.status);
        EXPECT_EQ(read_file(dir / given), was) << "the archive given changed";
        if (cases.empty()) {
            EXPECT_FALSE(fs::exists(dir / out)) << "something was written";
            continue;
        }
        if (fs::is_directory(dir / out)) {
            Snapshot got = snapshot(dir / out);
            // upload_of gives no entry for the names file, so it is dropped before the comparison.
            got.erase(".caseconv-names");
            const auto upload = upload_of(cases, false);
            EXPECT_EQ(got, Snapshot(upload.begin(), upload.end()));
        } else {
            EXPECT_EQ(read_zip(dir / out), upload_of(cases, true));
        }
    }
}
