/*
 * Checks how a source file and its copy in OUT are compared, with both sides held in memory. One
 * half runs a table of file pairs through check_file, cutting each side into pieces of several
 * sizes, so that a verdict depending on where a read happens to end would show up. The other half
 * gives check_files a list of 600 files at once and looks up each result by its position.
 * MemoryHeld stands in for OUT in both: its readers take their bytes, piece size and chosen
 * failure from it, so it is filled before a reader opens a file.
 */
#include "upload_compare.h"

#include "memory_package.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace {

// OUT in memory, each file given in pieces of at most `piece` bytes; a file named in `fails`
// fails to read once its first piece is given.
struct MemoryHeld final : HeldUpload {
    std::map<std::string, std::string> files;
    // Must not be 0: a read would then give no bytes, just as it does at the end of a file.
    std::size_t piece = SIZE_MAX;
    std::string fails;

    struct Reader final : HeldReader {
        const MemoryHeld &held;
        std::string_view left;
        bool failing = false;
        bool given = false;
        explicit Reader(const MemoryHeld &h) : held(h) {}

        // A missing file is told through `found` alone, with no error returned. Each call resets
        // the reader's state, so one reader can go through several files in turn.
        const char *open(const std::string &name, bool &found) override
        {
            const auto file = held.files.find(name);
            found = file != held.files.end();
            // A view into the map's own string, so the held files must stay unchanged while they
            // are read.
            left = found ? std::string_view(file->second) : std::string_view();
            failing = name == held.fails;
            given = false;
            return nullptr;
        }
        const char *read(char *buffer, std::size_t size, std::size_t &got) override
        {
            // The first read succeeds even if it hands over the whole file, so the failure may
            // surface only when the comparison asks for more after the last byte.
            if (failing && given)
                return "Input/output error";
            // Six bytes in pieces of 5 come as 5, then 1, then 0, provided the buffer has room for
            // them.
            got = std::min({size, held.piece, left.size()});
            std::copy_n(left.data(), got, buffer);
            left.remove_prefix(got);
            given = true;
            return nullptr;
        }
    };

    const char *list(std::vector<std::string> &, bool &there) override
    {
        there = true;
        return nullptr;
    }
    // Each reader keeps its own position and refers back to this object, which must outlive it.
    std::unique_ptr<HeldReader> reader() const override { return std::make_unique<Reader>(*this); }
    std::string shown(std::string_view name) const override { return "up/" + std::string(name); }
    std::string info(int) const override { return {}; }
    bool keeps_names() const override { return true; }
};

struct Compared {
    const char *name;
    std::string source;
    std::optional<std::string> held; // none: OUT lacks the file
    FileCheck::Found found;
    // Counted from 0, and looked at only where `found` is differs.
    std::uint64_t first_difference = 0;
    bool fails = false; // OUT's read fails after its first piece
};

std::string PrintToString(const Compared &c) { return c.name; }

class Comparisons : public ::testing::TestWithParam<Compared> {};

// Each row in pieces of every size on both sides, cut alike or not: the verdict, the place of
// the first difference, both sizes and CRCs are the same however the bytes come.
TEST_P(Comparisons, FindTheFirstDifferenceHoweverTheBytesCome)
{
    const Compared &row = GetParam();
    const auto tree = std::make_shared<const MemoryTree>(MemoryTree{{"1.in", row.source}});
    for (const std::size_t source_piece : {std::size_t{1}, std::size_t{2}, std::size_t{3}, SIZE_MAX})
        for (const std::size_t held_piece : {std::size_t{1}, std::size_t{2}, std::size_t{5}, SIZE_MAX}) {
            const auto files = memory_files(tree, source_piece);
            // The case keeps a bare pointer to `files`, which therefore has to live until the
            // check is done.
            UploadCase c{{1, "1.in", "1.ans"}, "1.in", "1.ans", files.get(), nullptr};
            MemoryHeld held;
            if (row.held)
                held.files[".1.in"] = *row.held;
            held.piece = held_piece;
            held.fails = row.fails ? ".1.in" : "";
            const auto reader = held.reader();
            const FileCheck check = check_file(CaseFile{&c, true}, *reader, ".1.in");
            SCOPED_TRACE("pieces of " + std::to_string(source_piece) + " and " +
                         std::to_string(held_piece));
            EXPECT_EQ(check.found, row.found);
            if (row.found == FileCheck::Found::differs) {
                EXPECT_EQ(check.first_difference, row.first_difference);
            }
            // Expected on every row, even where OUT lacks the file or differs at its first byte,
            // so the source must be read to its end whatever the verdict.
            EXPECT_EQ(check.size, row.source.size());
            if (row.held && !row.fails) {
                EXPECT_EQ(check.held_size, row.held->size());
            }
            if (row.held && !row.fails && *row.held == row.source) {
                EXPECT_EQ(check.held_crc, check.crc);
            }
        }
}

// Where one side is a prefix of the other, the difference lies at the shorter length: "1 2"
// against "1 2 3\n" gives 3.
INSTANTIATE_TEST_SUITE_P(
    Files, Comparisons,
    ::testing::Values(
        Compared{"Same", "1 2 3\n", "1 2 3\n", FileCheck::Found::same},
        Compared{"BothEmpty", "", "", FileCheck::Found::same},
        Compared{"FirstByte", "1 2 3\n", "0 2 3\n", FileCheck::Found::differs, 0},
        Compared{"LastByte", "1 2 3\n", "1 2 3 ", FileCheck::Found::differs, 5},
        Compared{"Middle", "abcdefghij", "abcdeXghij", FileCheck::Found::differs, 5},
        Compared{"OutShorter", "1 2 3\n", "1 2", FileCheck::Found::differs, 3},
        Compared{"OutLonger", "1 2", "1 2 3\n", FileCheck::Found::differs, 3},
        Compared{"OutEmpty", "7\n", "", FileCheck::Found::differs, 0},
        Compared{"SourceEmpty", "", "7\n", FileCheck::Found::differs, 0},
        Compared{"TwoDifferences", "aaaaaaa", "aaXaaYa", FileCheck::Found::differs, 2},
        Compared{"Missing", "1\n", std::nullopt, FileCheck::Found::missing},
        Compared{"OutFailsReading", "1 2 3\n", "1 2 3\n", FileCheck::Found::unreadable, 0, true}),
    [](const auto &info) { return std::string(info.param.name); });

// Many files, many sources' runs and parts: each file's verdict at its own place.
TEST(Comparisons, OfEveryFileAtItsPlace)
{
    MemoryTree tree;
    MemoryHeld held;
    for (int i = 1; i <= 300; ++i) {
        const std::string n = std::to_string(i);
        tree[n + ".in"] = n;
        tree[n + ".ans"] = n + "\n";
        held.files["." + n + ".in"] = i % 7 == 0 ? "x" : n;
        // Multiples of 77 meet both conditions: their input differs and their answer is missing.
        if (i % 11 != 0)
            held.files["." + n + ".out"] = n + "\n";
    }
    const auto shared = std::make_shared<const MemoryTree>(tree);
    const auto files = memory_files(shared);
    std::vector<UploadCase> cases;
    for (int i = 1; i <= 300; ++i) {
        const std::string n = std::to_string(i);
        cases.push_back({{i, n + ".in", n + ".ans"}, n + ".in", n + ".ans", files.get(), nullptr});
    }
    // Filled only once `cases` is complete, since these pointers into it would dangle if it grew
    // and moved its elements.
    std::vector<CaseFile> all;
    for (const UploadCase &c : cases) {
        all.push_back({&c, true});
        all.push_back({&c, false});
    }
    const std::vector<FileCheck> checks = check_files(all, held);
    ASSERT_EQ(checks.size(), all.size());
    for (int i = 1; i <= 300; ++i) {
        // Two results a case, input then answer: case 7 has its own at 12 and 13.
        const auto at = static_cast<std::size_t>(2 * (i - 1));
        EXPECT_EQ(checks[at].found, i % 7 == 0 ? FileCheck::Found::differs : FileCheck::Found::same) << i;
        EXPECT_EQ(checks[at + 1].found, i % 11 == 0 ? FileCheck::Found::missing : FileCheck::Found::same) << i;
        EXPECT_EQ(checks[at + 1].size, std::to_string(i).size() + 1) << i;
    }
}

} // namespace
