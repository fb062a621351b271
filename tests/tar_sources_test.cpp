#include "archive_rows.h"
#include "folder.h"
#include "package_files.h"
#include "run_common.h"
#include "tar_files.h"
#include "tar_writer.h"
#include "test_support.h"
#include "tool_process.h"
#include "zip_reader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string native(std::string path)
{
    for (char &c : path)
        if (c == '/')
            c = *kFolderSeparator;
    return path;
}

// A tar given as FOLDER whose entries would lead outside it, link to each other, are not
// files, or whose bytes are damaged: the same lines and status into a folder and into a zip,
// and an upload of the cases left, or nothing written.
struct TarSource {
    const char *name;
    std::vector<TarTestEntry> entries;
    int status;
    std::vector<std::string> messages;
    std::vector<std::pair<std::string, std::string>> cases; // each one's input and answer
    std::function<std::string(std::string tgz)> spoil = nullptr;
    const char *given = "pkg.tar.gz";
};

void PrintTo(const TarSource &row, std::ostream *os)
{
    *os << row.name;
}

class TarSources : public ::testing::TestWithParam<TarSource> {};

TEST_P(TarSources, AreReadWithinThemselves)
{
    const TarSource &row = GetParam();
    TempDir dir;
    const fs::path tar = dir.path() / row.given;
    const std::string plain = tar_of(row.entries);
    std::string bytes = std::string_view(row.given).ends_with(".tar") ? plain : gzip_of(plain);
    if (row.spoil)
        bytes = row.spoil(bytes);
    write_file(tar, bytes);
    expect_archive_read(dir.path(), row.given, row.messages, row.status, row.cases);
}

// The gzip's byte `at` from its end, or its start where `at` is not negative, changed.
std::function<std::string(std::string)> flip(long at)
{
    return [at](std::string bytes) {
        bytes[at < 0 ? bytes.size() - static_cast<std::size_t>(-at) : static_cast<std::size_t>(at)] ^= 0x55;
        return bytes;
    };
}

const std::string kLong(5000, 'd');

const std::vector<TarSource> kTarSources = {
    {"NamesThatWouldLeadOutside",
     {{"1.in", "a"}, {"1.ans", "b"}, {"../2.in", "x"}, {"/3.in", "x"}, {"t/../../6.in", "x"},
      {"./t/../7.in", "c"}, {"7.ans", "d"}},
     1,
     {"pkg.tar.gz: ../2.in: its name leads outside the archive: left out",
      "pkg.tar.gz: /3.in: its name leads outside the archive: left out",
      "pkg.tar.gz: t/../../6.in: its name leads outside the archive: left out"},
     {{"a", "b"}, {"c", "d"}}},
    // A symbolic link leads from its folder, a hard one from the archive's top; either is read
    // as the file it leads to, and one that leads out of the archive is left out.
    {"Links",
     {{"1.in", "a"},
      {"1.ans", "b"},
      {"sub/", "", '5'},
      {"sub/h.in", "", '1', "1.in"},
      {"sub/h.ans", "", '2', "../1.ans"},
      {"s.in", "", '2', "sub/h.in"},
      {"s.ans", "", '1', "sub/h.ans"},
      {"out.in", "", '2', "../1.in"},
      {"hard.in", "", '1', "../1.in"},
      {"far.in", "", '2', kLong}},
     1,
     {native("pkg.tar.gz/out.in") + ": a link that leads outside the archive: left out",
      native("pkg.tar.gz/hard.in") + ": a link that leads outside the archive: left out",
      native("pkg.tar.gz/far.in") + ": a link of more than 4,096 bytes: left out"},
     {{"a", "b"}, {"a", "b"}, {"a", "b"}}},
    {"NotFilesFoldersOrLinks",
     {{"1.in", "a"}, {"1.ans", "b"}, {"2.in", "", '6'}, {"3.in", "", '3'}},
     1,
     {"pkg.tar.gz: 2.in: not a file, a folder or a link: left out",
      "pkg.tar.gz: 3.in: not a file, a folder or a link: left out"},
     {{"a", "b"}}},
    {"PathLongerThanAnySystemHolds",
     {{"1.in", "a"}, {"1.ans", "b"}, {kLong + "/2.in", "x"}},
     1,
     {shown_safely("pkg.tar.gz: " + kLong + "/2.in") + ": its path is longer than 4,096 bytes: left out"},
     {{"a", "b"}}},
    // As tar -cf t.tar . makes it: its top named "./", which is no entry of the tree.
    {"TopNamedAsAFolder",
     {{"./", "", '5'}, {"./1.in", "a"}, {"./1.ans", "b"}},
     0,
     {},
     {{"a", "b"}}},
    {"PathsAtTheBound",
     {{"1.in", "a"}, {"1.ans", "b"}, {std::string(4090, 'p') + "/2.in", "c"},
      {std::string(4090, 'p') + "/2.ans", "d"}, {std::string(4092, 'q') + "/3.in", "x"}},
     1,
     {shown_safely("pkg.tar.gz: " + std::string(4092, 'q') + "/3.in") +
      ": its path is longer than 4,096 bytes: left out"},
     {{"a", "b"}, {"c", "d"}}},
    // A later entry of one name replaces an earlier one as tar extracts it; which the author
    // meant cannot be known.
    {"NameTwice",
     {{"1.in", "a"}, {"1.ans", "b"}, {"./1.in", "c"}},
     2,
     {"pkg.tar.gz: 1.in: the archive holds this name twice: nothing written"},
     {}},
    {"GzipDataCorrupt",
     {{"1.in", std::string(3000, 'a')}, {"1.ans", "b"}},
     2,
     {"cannot read pkg.tar.gz: damaged: its gzip data is corrupt: nothing written"},
     {},
     flip(20)},
    {"GzipCrcWrong",
     {{"1.in", "a"}, {"1.ans", "b"}},
     2,
     {"cannot read pkg.tar.gz: damaged: its gzip data is corrupt: nothing written"},
     {},
     flip(-6)},
    {"GzipCut",
     {{"1.in", "a"}, {"1.ans", "b"}},
     2,
     {"cannot read pkg.tar.gz: damaged: its gzip data ends early: nothing written"},
     {},
     [](std::string bytes) { return bytes.substr(0, bytes.size() - 4); }},
    {"BytesAfterTheGzip",
     {{"1.in", "a"}, {"1.ans", "b"}},
     2,
     {"cannot read pkg.tgz: damaged: its gzip data is corrupt: nothing written"},
     {},
     [](std::string bytes) { return bytes + "garbage!"; },
     "pkg.tgz"},
    // Two members, as cat of two gzip files makes, are one stream, as gzip reads them.
    {"TwoGzipMembers",
     {{"1.in", "a"}, {"1.ans", "b"}},
     0,
     {},
     {{"a", "b"}},
     [](const std::string & /*bytes*/) {
         const std::string plain = tar_of({{"1.in", "a"}, {"1.ans", "b"}});
         return gzip_of(plain.substr(0, 1024)) + gzip_of(plain.substr(1024));
     }},
    {"HeaderChecksumWrong",
     {{"1.in", "a"}, {"1.ans", "b"}},
     2,
     {"cannot read pkg.tar: damaged tar archive: nothing written"},
     {},
     flip(1024),
     "pkg.tar"},
    {"PlainTarCut",
     {{"1.in", std::string(2000, 'a')}, {"1.ans", "b"}},
     2,
     {native("pkg.tar/1.in") + ": truncated tar archive: nothing written"},
     {},
     [](std::string bytes) { return bytes.substr(0, 1500); },
     "pkg.tar"},
    // A pax name is UTF-8, which the C locale cannot hold: it is kept as its bytes.
    {"PaxNamesKeptAsTheirBytes",
     {{"\xc3\xa9" + std::string(100, 'n') + ".in", "a"}, {"\xc3\xa9" + std::string(100, 'n') + ".ans", "b"}},
     0,
     {},
     {{"a", "b"}}},
    {"PaxHeaderMalformed",
     {{"1.in", "a"}, {"1.ans", "b"}},
     2,
     {"cannot read pkg.tar: damaged: malformed pax extended attribute: nothing written"},
     {},
     [](const std::string & /*bytes*/) {
         std::string tar = tar_of({{std::string(101, 'n'), "a"}});
         tar[tar.find(" path=") - 1] = '9';
         return tar;
     },
     "pkg.tar"},
    {"LinkToNothing",
     {{"1.in", "a"}, {"1.ans", "b"}, {"s.in", "", '2', ""}},
     2,
     {"cannot read pkg.tar.gz: damaged: a link that leads nowhere: nothing written"},
     {}},
    // Read past the tar's end, its gzip is checked to its last byte.
    {"GzipCrcWrongPastTheTarEnd",
     {{"1.in", "a"}, {"1.ans", "b"}},
     2,
     {"cannot read pkg.tar.gz: damaged: its gzip data is corrupt: nothing written"},
     {},
     [](const std::string & /*bytes*/) {
         std::string gz = gzip_of(tar_of({{"1.in", "a"}, {"1.ans", "b"}}) + std::string(600000, '\0'));
         gz[gz.size() - 6] ^= 0x55;
         return gz;
     }},
    {"StartsAsNoGzip",
     {},
     2,
     {"cannot read pkg.tar.gz: not a tar archive: nothing written"},
     {},
     [](const std::string & /*bytes*/) { return std::string("\x1f hello, world\n"); }},
    {"NotATar",
     {},
     2,
     {"cannot read pkg.tar.gz: not a tar archive: nothing written"},
     {},
     [](const std::string &) { return gzip_of("hello, world\n"); }},
};

INSTANTIATE_TEST_SUITE_P(Kinds, TarSources, ::testing::ValuesIn(kTarSources),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace

namespace {

// A tar's files opened from `bytes`, held in memory up to `most_held` bytes of their data.
std::unique_ptr<PackageFiles> open_tar(const fs::path &path, const std::string &bytes,
                                       std::uint64_t most_held, std::string &root)
{
    write_file(path, bytes);
    std::FILE *file = nullptr;
    bool found = false;
    FileStamp stamp;
    EXPECT_EQ(open_to_read(path.string().c_str(), found, file, stamp), nullptr);
    std::unique_ptr<PackageFiles> files;
    LeftOut left_out;
    EXPECT_FALSE(open_tar_stream("t.tgz", file, files, root, left_out, most_held).has_value());
    return files;
}

std::string read_whole(const PackageFiles &files, const std::string &path, const char *&reason,
                       bool &reading)
{
    std::string got;
    reason = files.read(
        path, [](std::uint64_t, std::int64_t) { return nullptr; },
        [&](std::string_view b) {
            got.append(b);
            return nullptr;
        },
        reading);
    return got;
}

} // namespace

// Held in memory or read again from the archive, the files read the same, copies too, each
// in the archive's order or out of it, one file asked for twice; an archive changed since it
// was opened is told, never copied.
TEST(TarFiles, ReadTheSameHeldOrReadAgain)
{
    // Of bytes gzip cannot make smaller, so that a cut in its half falls within its data.
    std::string big(300000, 'x');
    std::uint32_t noise = 1;
    for (char &c : big)
        c = static_cast<char>((noise = noise * 1103515245 + 12345) >> 24);
    const std::vector<TarTestEntry> entries = {
        {"abc/", "", '5'}, {"abc/1.in", "one"}, {"abc/2.in", big}, {"abc/3.in", ""}};
    // Held where the files' 300,003 bytes come to the bound at most.
    for (const auto &[most_held, held] : {std::pair{kMostTarHeld, true}, {std::uint64_t{300003}, true},
                                          {std::uint64_t{300002}, false}, {std::uint64_t{0}, false}}) {
        SCOPED_TRACE(most_held);
        TempDir dir;
        std::string root;
        const auto files = open_tar(dir.path() / "t.tgz", gzip_of(tar_of(entries)), most_held, root);
        ASSERT_NE(files, nullptr);
        EXPECT_EQ(root, native("t.tgz/abc"));
        const char *reason = nullptr;
        bool reading = false;
        for (const auto &[name, bytes] :
             {std::pair{"2.in", big}, {"1.in", "one"}, {"3.in", ""}, {"1.in", "one"}}) {
            EXPECT_TRUE(read_whole(*files, native("t.tgz/abc/") + name, reason, reading) == bytes) << name;
            EXPECT_STREQ(reason, nullptr);
        }
        const std::vector<std::string> from = {native("t.tgz/abc/2.in"), native("t.tgz/abc/1.in"),
                                               native("t.tgz/abc/2.in"), native("t.tgz/abc/no.in")};
        const std::vector<std::string_view> from_views(from.begin(), from.end());
        std::vector<std::string> temps;
        for (int i = 0; i < 4; ++i)
            temps.push_back((dir.path() / ("temp" + std::to_string(i))).string());
        std::vector<const char *> reasons;
        files->copy_to_temps(from_views, temps, reasons);
        ASSERT_EQ(reasons.size(), 4U);
        EXPECT_STREQ(reasons[0], nullptr);
        EXPECT_STREQ(reasons[1], nullptr);
        EXPECT_STREQ(reasons[2], nullptr);
        EXPECT_STREQ(reasons[3], "no such file in the archive");
        EXPECT_TRUE(read_file(temps[0]) == big);
        EXPECT_EQ(read_file(temps[1]), "one");
        EXPECT_TRUE(read_file(temps[2]) == big);
        EXPECT_FALSE(fs::exists(temps[3]));

        // The same length, other bytes: only an archive read again sees it.
        std::vector<TarTestEntry> changed = entries;
        changed[2].bytes[5] = 'y';
        write_file(dir.path() / "t.tgz", gzip_of(tar_of(changed)));
        const std::string got = read_whole(*files, native("t.tgz/abc/2.in"), reason, reading);
        if (held) {
            EXPECT_TRUE(got == big);
            continue;
        }
        EXPECT_STREQ(reason, "the archive changed as it was read");
        EXPECT_TRUE(reading);
        fs::remove(temps[0]);
        files->copy_to_temps({from_views[0]}, {temps[0]}, reasons);
        EXPECT_STREQ(reasons[0], "the archive changed as it was read");
        EXPECT_FALSE(fs::exists(temps[0]));

        // Cut within a file's data, the archive fails as it is read, told as a read's fault.
        const std::string whole = gzip_of(tar_of(entries));
        write_file(dir.path() / "t.tgz", whole.substr(0, whole.size() / 2));
        (void)read_whole(*files, native("t.tgz/abc/2.in"), reason, reading);
        EXPECT_STREQ(reason, "damaged: its gzip data ends early");
        EXPECT_TRUE(reading);
        // Cut before its header, and without it, the same.
        write_file(dir.path() / "t.tgz", whole.substr(0, 20));
        (void)read_whole(*files, native("t.tgz/abc/2.in"), reason, reading);
        EXPECT_STREQ(reason, "damaged: its gzip data ends early");
        EXPECT_TRUE(reading);
        write_file(dir.path() / "t.tgz", gzip_of(tar_of({entries[0], entries[1]})));
        (void)read_whole(*files, native("t.tgz/abc/2.in"), reason, reading);
        EXPECT_STREQ(reason, "the archive changed as it was read");
        EXPECT_TRUE(reading);
        files->copy_to_temps({from_views[1], from_views[0]}, {temps[1] + "-again", temps[0]}, reasons);
        EXPECT_STREQ(reasons[0], nullptr);
        EXPECT_STREQ(reasons[1], "the archive changed as it was read");
        EXPECT_FALSE(fs::exists(temps[0]));
    }
}
