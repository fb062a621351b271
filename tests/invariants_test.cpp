// Random folders of present, missing and already-taken names: whatever the mix, no file is
// lost, duplicated or changed, and every real failure is reported once.
#include "test_support.h"
#include "tool_process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::vector<std::string> contents_of(const Snapshot &s)
{
    std::vector<std::string> all;
    for (const auto &[name, contents] : s)
        if (name != ".info")
            all.push_back(contents);
    std::sort(all.begin(), all.end());
    return all;
}

// Set CASECONV_SEED to replay or explore; CI uses the fixed default.
unsigned base_seed()
{
    const char *env = std::getenv("CASECONV_SEED");
    return env != nullptr ? static_cast<unsigned>(std::strtoul(env, nullptr, 10)) : 20261215U;
}

// Four shards of 75 folders, each a stream of its own, so that ctest can run them side by
// side: under an emulator each folder costs seconds.
class Invariants : public ::testing::TestWithParam<unsigned> {};

TEST_P(Invariants, RandomFoldersLoseNothing)
{
    constexpr int kFolders = 75;
    const unsigned seed = base_seed();
    std::seed_seq stream{seed, GetParam()};
    std::mt19937 rng(stream);
    auto chance = [&](int percent) { return static_cast<int>(rng() % 100) < percent; };

    for (int folder = 0; folder < kFolders; ++folder) {
        SCOPED_TRACE("CASECONV_SEED=" + std::to_string(seed) + ", shard " +
                     std::to_string(GetParam()) + ", folder " + std::to_string(folder));
        TempDir dir;
        const int cases = static_cast<int>(rng() % 51);
        const int count = std::max(0, cases + static_cast<int>(rng() % 7) - 3);
        Snapshot expected;
        if (chance(20)) {
            write_file(dir.path() / "notes.txt", "not a case");
            expected["notes.txt"] = "not a case";
        }

        // Cases past the last one present still get their commands, which fail.
        std::vector<std::string> failed_commands;
        std::vector<std::string> present; // every name made
        bool found = false;     // a file of the count, under either name
        std::string next_found; // the first name of the case after the count that is there
        const int next = count < 1 ? 1 : count + 1;
        for (int i = 1; i <= std::max(cases, count); ++i) {
            for (const auto &[from_ext, to_ext] :
                 {std::pair<std::string, std::string>{".in", ".in"}, {".ans", ".out"}}) {
                const std::string from = padded_name(i, from_ext);
                const std::string to = dotted_name(i, to_ext);
                const bool has_source = i <= cases && chance(85);
                const bool has_target = i <= cases && chance(15);
                const std::string source_contents = from + " of folder " + std::to_string(folder);
                const std::string target_contents = "older " + to;
                if (has_source) {
                    present.push_back(from);
                    write_file(dir.path() / from, source_contents);
                    expected[has_target || i > count ? from : to] = source_contents;
                }
                if (has_target) {
                    present.push_back(to);
                    write_file(dir.path() / to, target_contents);
                    expected[to] = target_contents;
                }
                if (i <= count)
                    found = found || has_source || has_target;
                // A missing source under its new name was renamed before: no failure.
                if (i <= count && has_source == has_target)
                    failed_commands.push_back("ren " + from + " " + to);
            }
        }
        for (const std::string &name : {padded_name(next, ".in"), padded_name(next, ".ans"),
                                        dotted_name(next, ".in"), dotted_name(next, ".out")}) {
            if (next_found.empty() && fs::exists(dir.path() / name))
                next_found = name;
        }
        const Snapshot before = snapshot(dir.path());
        const auto here = [&](const std::string &name) {
            return std::find(present.begin(), present.end(), name) != present.end();
        };
        std::vector<int> pairs; // cases with both old names, as --all takes them
        for (int i = 1; i <= cases; ++i)
            if (here(padded_name(i, ".in")) && here(padded_name(i, ".ans")))
                pairs.push_back(i);
        // A file of case 1 under neither name, with cases the count would not convert whole
        // (case 1 gone altogether, or a pair past the count): nothing is renamed.
        const bool in_one = here("01.in") || here(".1.in");
        const bool ans_one = here("01.ans") || here(".1.out");
        const bool refused = count >= 1 && !(in_one && ans_one) && !pairs.empty() &&
                             ((!in_one && !ans_one) || pairs.back() > count);

        ToolRun run = run_tool(dir.path(), std::to_string(count) + "\n");
        const Snapshot after = snapshot(dir.path());
        if (refused) {
            ASSERT_EQ(after, before);
            ASSERT_EQ(run.status, 2);
            ASSERT_EQ(lines_of(run.err).size(), 1U) << run.err;
            ASSERT_NE(run.err.find("caseconv --all converts them"), std::string::npos) << run.err;
            continue;
        }
        ASSERT_EQ(contents_of(after), contents_of(before)) << "a file was lost or duplicated";
        // A folder that holds none of the cases gets no .info.
        const bool no_case = count >= 1 && !found;
        if (!no_case)
            expected[".info"] = info(std::to_string(count));
        ASSERT_EQ(after, expected);
        ASSERT_EQ(run.status, failed_commands.empty() && !no_case ? 0 : 1);

        std::vector<std::string> messages = lines_of(run.err);
        if (!next_found.empty()) {
            ASSERT_FALSE(messages.empty());
            ASSERT_EQ(messages.back(), "caseconv: count " + std::to_string(count) +
                                           " may be short: " + next_found + " is here too" +
                                           kEol.substr(0, kEol.size() - 1));
            messages.pop_back();
        }
        if (no_case) {
            ASSERT_FALSE(messages.empty());
            ASSERT_NE(messages.back().find(count == 1 ? " holds neither file of case 1: "
                                                      : " holds none of the "),
                      std::string::npos)
                << messages.back();
            messages.pop_back();
            // A folder of none of the cases gets only that line.
            failed_commands.clear();
        }
        ASSERT_EQ(messages.size(), failed_commands.size()) << run.err;
        for (std::size_t k = 0; k < messages.size(); ++k)
            ASSERT_EQ(messages[k].rfind("caseconv: " + failed_commands[k] + ": ", 0), 0U)
                << messages[k];
    }
}

INSTANTIATE_TEST_SUITE_P(Shards, Invariants, ::testing::Range(0U, 4U));

} // namespace
