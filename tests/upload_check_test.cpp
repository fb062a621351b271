// The refresh's quick check, in memory: which copies an upload folder may keep, and what its
// listing holds of an upload.
#include "upload_check.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

TEST(QuickCheck, KeepsOnlyACopyOfThatVeryFileWithItsSizeAndTime)
{
    const FileStamp stamp{12, 1700000000};
    struct Row {
        const char *what;
        CopyState state;
        bool current;
    };
    const std::vector<Row> rows = {
        {"made from that file, unchanged", {true, true, stamp, stamp}, true},
        {"a renumbered case: another's copy of the same size and time",
         {true, false, stamp, stamp},
         false},
        {"the copy edited in OUT", {true, true, FileStamp{13, stamp.modified}, stamp}, false},
        {"the source touched, its size the same",
         {true, true, stamp, FileStamp{12, stamp.modified + 1}},
         false},
        {"a zip's entry, which has no stamp", {true, true, stamp, std::nullopt}, false},
        {"no copy, or not a regular file", {true, true, std::nullopt, stamp}, false},
        {"nothing under its dotted name", {false, true, stamp, stamp}, false},
    };
    std::vector<CopyState> states;
    std::vector<std::size_t> stale;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].what);
        EXPECT_EQ(copy_is_current(rows[i].state), rows[i].current);
        states.push_back(rows[i].state);
        if (!rows[i].current)
            stale.push_back(i);
    }
    EXPECT_EQ(copies_to_make(states), stale);
}

// A zip OUT's entry keeps its place where it has the file's dotted name, deflated data, and
// the source's size and time to the two seconds a zip keeps.
TEST(QuickCheck, KeepsAZipEntryOfItsSourcesSizeAndTime)
{
    ZipEntry entry;
    entry.name = ".2.out";
    entry.method = 8;
    entry.size = 12;
    entry.modified = 1700000000;
    const auto with = [&](auto change) {
        ZipEntry e = entry;
        change(e);
        return e;
    };
    const FileStamp source = stamp_at(12, 1700000001); // an odd second, kept as the even one
    struct Row {
        const char *what;
        std::optional<ZipEntry> entry;
        std::optional<FileStamp> source;
        bool current;
    };
    const std::vector<Row> rows = {
        {"the source's size and time", entry, source, true},
        {"another case's name", with([](ZipEntry &e) { e.name = ".2.in"; }), source, false},
        {"stored as it is", with([](ZipEntry &e) { e.method = 0; }), source, false},
        {"another size", with([](ZipEntry &e) { e.size = 13; }), source, false},
        {"two seconds older", with([](ZipEntry &e) { e.modified -= 2; }), source, false},
        {"no entry at its place", std::nullopt, source, false},
        {"a source with no stamp to trust", entry, std::nullopt, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        const CopyState state =
            entry_state(row.entry ? &*row.entry : nullptr, ".2.out", row.source);
        EXPECT_EQ(copy_is_current(state), row.current);
    }
}

TEST(QuickCheck, TellsWhatAnUploadFolderHolds)
{
    const auto file = [](const char *name) { return FolderEntry{name, EntryKind::file}; };
    const std::vector<FolderEntry> ours = {
        file(".2.out"),  file(".10.in"),          file(".1.in"),
        file(".11.out"), file(".9.in"),           file(".4.in"),
        file(".info"),   file(".caseconv-names"), file(".caseconv-copy.2.in"),
        file(".1.out")};
    const HeldFiles held = held_files(ours, 3);
    EXPECT_TRUE(held.ours);
    EXPECT_FALSE(held.temps_only);
    EXPECT_TRUE(held.info);
    EXPECT_TRUE(held.has(1, true));
    EXPECT_TRUE(held.has(1, false));
    EXPECT_FALSE(held.has(2, true));
    EXPECT_TRUE(held.has(2, false));
    EXPECT_FALSE(held.has(3, true));
    EXPECT_FALSE(held.has(4, true));
    EXPECT_EQ(held.surplus, (std::vector<std::string>{".4.in", ".9.in", ".10.in", ".11.out"}));
    EXPECT_EQ(held.temps, std::vector<std::string>{".caseconv-copy.2.in"});

    // Anything else, or one of ours that is no regular file, is not -o's.
    for (const FolderEntry &other :
         {file("notes.txt"), file(".env"), file(".01.in"), FolderEntry{".2.in", EntryKind::link},
          FolderEntry{".3.out", EntryKind::folder}}) {
        SCOPED_TRACE(other.name);
        std::vector<FolderEntry> entries = ours;
        entries.insert(entries.begin() + 3, other);
        EXPECT_FALSE(held_files(entries, 3).ours);
    }
    // What a run cut before its names file was in place leaves, and what it cannot have left.
    EXPECT_TRUE(
        held_files({file(".caseconv-copy.1.in"), file(".caseconv-names.tmp")}, 1).temps_only);
    EXPECT_TRUE(held_files({}, 1).temps_only);
    EXPECT_FALSE(held_files({file(".1.in"), file(".caseconv-copy.1.out")}, 1).temps_only);
}

} // namespace
