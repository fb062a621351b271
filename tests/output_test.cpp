// -o on problem packages, run as a user would: the upload folder whole afterwards, what is
// said and the status, and the package untouched, byte for byte and to the modification time.
#include "archive_rows.h"
#include "out_lock.h"
#include "run_common.h"
#include "test_support.h"
#include "tool_process.h"
#include "tar_writer.h"
#include "zip_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <iterator>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Every file and folder below `dir` but `skip`, by its path, with its contents (or what it
// is) and its modification time.
std::map<std::string, std::string> tree(const fs::path &dir, const fs::path &skip = {})
{
    std::map<std::string, std::string> files;
    for (auto it = fs::recursive_directory_iterator(dir); it != fs::recursive_directory_iterator();
         ++it) {
        if (!skip.empty() && it->path() == skip) {
            it.disable_recursion_pending();
            continue;
        }
        // By the letters: a link on the way is the package's own name.
        const std::string name = utf8_name(it->path().lexically_relative(dir));
        if (it->is_symlink())
            files[name] = "<link to " + fs::read_symlink(it->path()).string() + ">";
        else if (it->is_directory())
            files[name] = "<dir>";
        else
            files[name] = read_file(it->path()) + " @" +
                          std::to_string(it->last_write_time().time_since_epoch().count());
    }
    return files;
}

// A case whose files hold their own paths, so that every copy tells where it came from.
void make_case(const fs::path &dir, const std::string &base, const std::string &answer = ".ans")
{
    fs::create_directories(dir);
    write_file(dir / utf8_path(base + ".in"), "in " + utf8_name(dir.filename()) + "/" + base);
    write_file(dir / utf8_path(base + answer),
               "ans " + utf8_name(dir.filename()) + "/" + base);
}

// One case in OUT: where it was, as the names file shows it, and what its files hold.
struct Copied {
    std::string input; // the path shown; its folder's last part and base give the contents
    std::string answer;
    std::string input_text;
    std::string answer_text;
};

Copied from(const std::string &folder, const std::string &last, const std::string &base,
            const std::string &answer = ".ans")
{
    const std::string shown = folder.empty() ? "" : folder + kSep;
    return {shown + base + ".in", shown + base + answer, "in " + last + "/" + base,
            "ans " + last + "/" + base};
}

Snapshot upload(const std::vector<Copied> &cases)
{
    Snapshot s;
    std::string names = "# caseconv names: number, input, answer" + kEol;
    int i = 0;
    for (const Copied &c : cases) {
        ++i;
        s[dotted_name(i, ".in")] = c.input_text;
        s[dotted_name(i, ".out")] = c.answer_text;
        names += std::to_string(i) + "\t" + c.input + "\t" + c.answer + kEol;
    }
    s[".caseconv-names"] = names;
    s[".info"] = info(std::to_string(i));
    return s;
}

// What -v lists for a fresh OUT that ends as `after`: the names file, each copy under its
// dotted name in OUT, in the order of the names file, then .info.
std::string listing(const std::string &out, const Snapshot &after)
{
    const std::vector<std::string> names = lines_of(after.at(".caseconv-names"));
    const int count = static_cast<int>(names.size()) - 1;
    std::string listed = "write " + out + kSep + ".caseconv-names: cases 1 to " +
                         std::to_string(count) + kEol;
    for (int i = 1; i <= count; ++i) {
        std::string l = names[i];
        if (!l.empty() && l.back() == '\r')
            l.pop_back();
        const std::size_t tab = l.find('\t');
        const std::size_t tab2 = l.find('\t', tab + 1);
        listed += "copy " + l.substr(tab + 1, tab2 - tab - 1) + " " + out + kSep +
                  dotted_name(i, ".in") + kEol;
        listed += "copy " + l.substr(tab2 + 1) + " " + out + kSep + dotted_name(i, ".out") + kEol;
    }
    return listed + "write .info: " + std::to_string(count) + ", 1000" + kEol;
}

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string> &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct Package {
    const char *name;
    std::function<void(const fs::path &dir)> make;
    std::vector<std::string> args; // run in the package's folder
    std::string out;               // OUT, from the package's folder
    int status;
    std::vector<std::string> messages;
    std::function<Snapshot()> after; // OUT afterwards; empty for no OUT
    // For an OUT that make() filled by an earlier run: what the run lists, and that it ends as
    // a fresh run's OUT.
    std::vector<std::string> refreshed = {};
    bool refresh = false;
    std::string from = {}; // the folder of the package the command runs in
    // Read otherwise from a zip of it: an archive in a zip is refused.
    bool not_zipped = false;
};

void PrintTo(const Package &p, std::ostream *os)
{
    *os << p.name;
}

class Packages : public ::testing::TestWithParam<Package> {};

// Makes a fixture by `make`: "" once it is made, or why this file system cannot hold it.
std::string cannot_make(const std::function<void()> &make)
{
    try {
        make();
    } catch (const fs::filesystem_error &e) {
        if (cannot_hold(e))
            return e.what();
        throw;
    }
    return {};
}

// The FOLDERs of a command line of -o.
std::vector<std::string> folders_of(const std::vector<std::string> &args)
{
    std::vector<std::string> folders;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string &a = args[i];
        if (a == "-o" || a == "--output" || a == "--order")
            ++i;
        else if (a.rfind("--", 0) != 0)
            folders.push_back(a);
    }
    return folders.empty() ? std::vector<std::string>{"."} : folders;
}

// OUT's names file has a second line that names the FOLDERs as paths from OUT, and a third
// the folder the command ran in: takes them off `out`, once they are found right.
void take_folders_line(Snapshot &out, const fs::path &dir, const Package &p)
{
    auto names = out.find(".caseconv-names");
    if (names == out.end())
        return;
    std::string expected = "# folders, from OUT:";
    std::vector<std::string> folders = folders_of(p.args);
    // A package's two halves are kept as the package they make.
    if (folders.size() == 2 && fs::path(folders[0]).parent_path() == fs::path(folders[1]).parent_path()) {
        const std::set<std::string> names = {fs::path(folders[0]).filename().string(),
                                             fs::path(folders[1]).filename().string()};
        if (names == std::set<std::string>{"input", "output"} ||
            names == std::set<std::string>{"in", "out"} ||
            names == std::set<std::string>{"test_in", "test_out"})
            folders.assign(1, fs::path(folders[0]).parent_path().string());
    }
    for (const std::string &f : folders)
        expected +=
            "\t" + utf8_name(fs::relative(fs::canonical(dir / utf8_path(p.from) / utf8_path(f)),
                                          fs::weakly_canonical(dir / utf8_path(p.out))));
    const std::string started =
        "# run in, from OUT:\t" + utf8_name(fs::relative(fs::canonical(dir / utf8_path(p.from)),
                                                        fs::weakly_canonical(dir / utf8_path(p.out))));
    std::string &text = names->second;
    for (const std::string &want : {expected, started}) {
        const std::size_t start = text.find('\n') + 1;
        const std::size_t end = text.find('\n', start) + 1;
        std::string line = text.substr(start, end - start - 1);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        EXPECT_EQ(line, want);
        text.erase(start, end - start);
    }
}

TEST_P(Packages, AreCopiedWholeAndLeftAsTheyWere)
{
    const Package &p = GetParam();
    TempDir dir;
    if (const std::string why = cannot_make([&] { p.make(dir.path()); }); !why.empty())
        GTEST_SKIP() << "this file system cannot hold the package: " << why;
    // SMB stores a file's time when it is closed on the server, a moment after the client
    // wrote it: set each one now, so that the package's times are its own from here on.
    for (const fs::directory_entry &e : fs::recursive_directory_iterator(dir.path()))
        if (!e.is_symlink() && e.is_regular_file())
            fs::last_write_time(e.path(), fs::last_write_time(e.path()));
    // Where the file system does not keep the times set on the copies, the same command again
    // may copy them again: the result is checked, not the silence.
    const bool exact_times = keeps_set_times(dir.path());
    if (p.refresh && !exact_times)
        GTEST_SKIP() << "this file system does not keep the times a program sets";
    const fs::path out = dir.path() / utf8_path(p.out);
    const bool out_before = fs::exists(out);
    // OUT as it is: a folder's files, or a file's bytes.
    const auto out_now = [&out] {
        return fs::is_directory(out) ? snapshot(out) : Snapshot{{"", read_file(out)}};
    };
    const Snapshot out_was = out_before ? out_now() : Snapshot{};
    const auto package = tree(dir.path(), out);
    std::string messages;
    for (const std::string &m : p.messages)
        messages += line(m);

    const fs::path here = dir.path() / utf8_path(p.from);
    const ToolRun dry = run_tool(here, "", p.args + std::vector<std::string>{"-n"});
    EXPECT_EQ(fs::exists(out), out_before) << "the dry run made OUT";
    if (out_before) {
        EXPECT_EQ(out_now(), out_was) << "the dry run changed OUT";
    }
    const ToolRun real = run_tool(here, "", p.args + std::vector<std::string>{"-v"});
    EXPECT_EQ(real.status, p.status);
    EXPECT_EQ(real.err, messages);
    EXPECT_EQ(tree(dir.path(), out), package) << "the package changed";
    // OUT as the row has it, once its names file's line of folders is found right.
    const auto out_after = [&] {
        Snapshot s = snapshot(out);
        take_folders_line(s, dir.path(), p);
        return s;
    };
    if (p.after) {
        ASSERT_TRUE(fs::is_directory(out));
        EXPECT_EQ(out_after(), p.after());
    } else {
        EXPECT_EQ(fs::exists(out), out_before);
        if (out_before) {
            EXPECT_EQ(out_now(), out_was);
        }
    }
    EXPECT_EQ(dry.status, real.status);
    EXPECT_EQ(dry.err, real.err);
    if (!out_before) {
        EXPECT_EQ(dry.out, real.out) << "the verbose run lists what the dry run foresaw";
        if (p.after) {
            EXPECT_EQ(real.out, listing(p.out, p.after()));
        }
    }
    if (p.refresh) {
        std::string listed;
        for (const std::string &l : p.refreshed)
            listed += l + kEol;
        EXPECT_EQ(real.out, listed);
        EXPECT_EQ(dry.out, real.out) << "the verbose run lists what the dry run foresaw";
        // OUT is what a fresh run of the same command makes beside it.
        std::vector<std::string> args = p.args;
        const auto o = std::find(args.begin(), args.end(), "-o");
        ASSERT_NE(o, args.end());
        *(o + 1) += "-fresh";
        ASSERT_EQ(run_tool(here, "", args).status, real.status);
        const fs::path fresh = dir.path() / utf8_path(p.out + "-fresh");
        Snapshot made = snapshot(fresh);
        Snapshot refreshed = snapshot(out);
        fs::remove_all(fresh);
        EXPECT_EQ(refreshed, made);
    }

    // The same command again finds OUT whole: it copies nothing, and nothing changes.
    if (p.after) {
        const ToolRun again = run_tool(here, "", p.args + std::vector<std::string>{"-v"});
        EXPECT_EQ(again.status, real.status);
        EXPECT_EQ(again.err, real.err);
        if (exact_times) {
            EXPECT_EQ(again.out, "");
        }
        EXPECT_EQ(out_after(), p.after());
    }
}

// `args` with OUT, there `out`, made `zip`.
std::vector<std::string> with_out(std::vector<std::string> args, const std::string &out,
                                  const std::string &zip)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--output=" + out)
            args[i] = "--output=" + zip;
        else if ((args[i] == "-o" || args[i] == "--output") && i + 1 < args.size())
            args[i + 1] = zip;
    }
    return args;
}

// An OUT ending in .zip holds what the folder would, bar the names file, as the entries .1.in,
// .1.out, ..., .info in that order, with .info's line ends the same wherever it is made. The
// same command again gives the same bytes.
TEST_P(Packages, ZipHoldsWhatTheFolderWould)
{
    const Package &p = GetParam();
    if (!p.after || p.refresh)
        GTEST_SKIP() << "no upload to make";
    TempDir dir;
    if (const std::string why = cannot_make([&] { p.make(dir.path()); }); !why.empty())
        GTEST_SKIP() << "this file system cannot hold the package: " << why;
    if (fs::exists(dir.path() / utf8_path(p.out)))
        GTEST_SKIP() << "OUT is made before the run";
    // In any case, as Windows users type it.
    const std::string zip_out = p.out + ".Zip";
    const fs::path zip = dir.path() / utf8_path(zip_out);
    const std::vector<std::string> args = with_out(p.args, p.out, zip_out);
    const auto package = tree(dir.path(), zip);
    const fs::path here = dir.path() / utf8_path(p.from);

    const ToolRun dry = run_tool(here, "", args + std::vector<std::string>{"-n"});
    EXPECT_FALSE(fs::exists(zip)) << "the dry run made OUT";
    const ToolRun real = run_tool(here, "", args + std::vector<std::string>{"-v"});
    std::string messages;
    for (const std::string &m : p.messages)
        messages += line(m);
    EXPECT_EQ(real.status, p.status);
    EXPECT_EQ(real.err, messages);
    EXPECT_EQ(dry.status, real.status);
    EXPECT_EQ(dry.err, real.err);
    EXPECT_EQ(dry.out, real.out);
    EXPECT_EQ(tree(dir.path(), zip), package) << "the package changed, or the zip has company";

    const Snapshot folder = p.after();
    std::vector<std::pair<std::string, std::string>> expected;
    const int count = static_cast<int>(folder.size() - 2) / 2;
    for (int i = 1; i <= count; ++i)
        for (const char *ext : {".in", ".out"})
            expected.emplace_back(dotted_name(i, ext), folder.at(dotted_name(i, ext)));
    expected.emplace_back(".info", std::to_string(count) + "\r\n1000\r\n");
    ASSERT_TRUE(fs::exists(zip));
    EXPECT_EQ(read_zip(zip), expected);
    // The folder's listing without its names file, and with .info in the zip.
    const std::string folder_listing = listing(zip_out, folder);
    const std::size_t first = folder_listing.find(kEol) + kEol.size();
    const std::size_t info_at = folder_listing.rfind("write .info");
    EXPECT_EQ(real.out, folder_listing.substr(first, info_at - first) + "write " + zip_out + kSep +
                            folder_listing.substr(info_at + 6));

    const std::string bytes = read_file(zip);
    EXPECT_EQ(run_tool(here, "", args).status, p.status);
    EXPECT_EQ(read_file(zip), bytes) << "the same cases gave other bytes";
}

// The package zipped as it travels, at the zip's top or in a folder of its own there, is read
// as its folder is: the same upload, into a folder or a zip, whose bytes a second run keeps.
TEST_P(Packages, ZippedUploadAsTheirFolders)
{
    const Package &p = GetParam();
    bool plain = p.after && !p.refresh && p.status == 0 && p.messages.empty() && p.from.empty();
    std::vector<std::string> folders;
    for (std::size_t i = 0; i < p.args.size(); ++i) {
        if (p.args[i] == "-o" || p.args[i] == "--output")
            ++i;
        else if (p.args[i].starts_with("-"))
            plain = plain && p.args[i].starts_with("--output=");
        else
            folders.push_back(p.args[i]);
    }
    if (!plain || folders.size() > 1 || p.not_zipped)
        GTEST_SKIP() << "not one package read as it is";
    TempDir dir;
    if (const std::string why = cannot_make([&] { p.make(dir.path()); }); !why.empty())
        GTEST_SKIP() << "this file system cannot hold the package: " << why;
    const fs::path package = folders.empty() ? dir.path() : dir.path() / utf8_path(folders[0]);
    // In a folder of the name given, "data" among them, as a zip of it would hold it.
    std::string prefix = folders.empty() ? "" : fs::path(folders[0]).lexically_normal().generic_string();
    while (prefix.ends_with('/') || prefix.ends_with('.'))
        prefix.pop_back();
    prefix = prefix.empty() ? "pkg/" : prefix + "/";
    std::vector<TestEntry> top;
    std::vector<TestEntry> inside;
    for (std::size_t cut = prefix.find('/'); cut != std::string::npos; cut = prefix.find('/', cut + 1))
        inside.push_back({prefix.substr(0, cut + 1), "", 040755});
    for (const fs::directory_entry &e : fs::recursive_directory_iterator(package)) {
        // Lexically: fs::relative would name a link by the file it leads to.
        std::string name = utf8_name(e.path().lexically_relative(package));
        std::replace(name.begin(), name.end(), '\\', '/');
        if (e.is_symlink())
            top.push_back({name, fs::read_symlink(e.path()).generic_string(), 0120777});
        else if (e.is_directory())
            top.push_back({name + "/", "", 040755});
        else
            top.push_back({name, read_file(e.path()), 0100644});
        inside.push_back(top.back());
        inside.back().name.insert(0, prefix);
    }
    write_test_zip(dir.path() / "top.zip", top);
    write_test_zip(dir.path() / "in-a-folder.zip", inside);
    // At its top, a Kattis package's data has no name to tell it by.
    std::vector<const char *> zips = {"in-a-folder.zip"};
    if (("/" + prefix).find("/data/") == std::string::npos)
        zips.push_back("top.zip");

    Snapshot expected = p.after();
    expected.erase(".caseconv-names");
    std::vector<std::pair<std::string, std::string>> entries;
    std::copy_if(expected.begin(), expected.end(), std::back_inserter(entries),
                 [](const auto &e) { return e.first != ".info"; });
    std::sort(entries.begin(), entries.end(), [](const auto &a, const auto &b) {
        return std::pair(std::stoi(a.first.substr(1)), a.first) <
               std::pair(std::stoi(b.first.substr(1)), b.first);
    });
    entries.emplace_back(".info", std::to_string(entries.size() / 2) + "\r\n1000\r\n");
    // Each zip into a folder; the one in a folder also into a zip, twice.
    for (const char *zip : zips) {
        SCOPED_TRACE(zip);
        const ToolRun run = run_tool(dir.path(), "", {"-o", "up", zip});
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.status, 0);
        Snapshot got = snapshot(dir.path() / "up");
        got.erase(".caseconv-names");
        EXPECT_EQ(got, expected);
        fs::remove_all(dir.path() / "up");
    }
    const ToolRun zipped = run_tool(dir.path(), "", {"-o", "up.zip", "in-a-folder.zip"});
    EXPECT_EQ(zipped.err, "");
    EXPECT_EQ(zipped.status, 0);
    EXPECT_EQ(read_zip(dir.path() / "up.zip"), entries);
    const std::string bytes = read_file(dir.path() / "up.zip");
    EXPECT_EQ(run_tool(dir.path(), "", {"-o", "up.zip", "in-a-folder.zip"}).status, 0);
    EXPECT_EQ(read_file(dir.path() / "up.zip"), bytes) << "the same zip gave other bytes";
}

void make_package(const fs::path &d)
{
    write_file(d / "problem.yaml", "name: x");
    for (const char *base : {"1", "2"})
        make_case(d / "data" / "sample", base);
    for (const char *group : {"group1", "group2", "group10"})
        for (const char *base : {"1", "2", "10"})
            make_case(d / "data" / "secret" / group, base);
    write_file(d / "data" / "secret" / "group1" / "picture.png", "png");
}

// The secret cases of make_package, in the order its judge runs them (text order: 10 before 2),
// or in natural order.
std::vector<Copied> groups(NameOrder order = NameOrder::text)
{
    const bool text = order == NameOrder::text;
    std::vector<Copied> c;
    for (const char *group : text ? std::vector{"group1", "group10", "group2"}
                                  : std::vector{"group1", "group2", "group10"})
        for (const char *base : text ? std::vector{"1", "10", "2"} : std::vector{"1", "2", "10"})
            c.push_back(from("data" + kSep + "secret" + kSep + group, group, base));
    return c;
}

std::vector<Copied> sample()
{
    return {from("data" + kSep + "sample", "sample", "1"),
            from("data" + kSep + "sample", "sample", "2")};
}

std::vector<Copied> operator+(std::vector<Copied> a, const std::vector<Copied> &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const std::string kNotOurs = "somebody's file";

// What "no case to copy" says -o reads.
const std::string kNoCase =
    "no case to copy: -o reads NAME.in with NAME.ans, .out or .sol; N with N.a; the cases "
    "init.yml lists; the tests problem.conf counts; NAME.inp with NAME.cor; the n_input tests task.yaml counts; the tests problem.cfg's "
    "test_pat and corr_pat name; the cases data.yml lists; the cases config.yaml lists, else Hydro's names; in/abc1a.in with out/abc1a.out, of the task abc; an FPS .xml's tests; "
    "input/ with output/, "
    "in/ with out/, test_in/ with test_out/; NAME.in.N with NAME.out.N or NAME.ans.N";

// Files that hold their own paths, as typed with '/'.
void make_files(const fs::path &d, const std::vector<std::string> &paths)
{
    for (const std::string &path : paths) {
        const fs::path file = d / utf8_path(path);
        fs::create_directories(file.parent_path());
        write_file(file, path);
    }
}

std::string native(std::string path)
{
    for (std::size_t at = path.find('/'); at != std::string::npos; at = path.find('/', at + 1))
        path.replace(at, 1, kSep);
    return path;
}

// A zip given as FOLDER whose entries would lead outside it, link to each other, hold another
// zip, or are damaged: the same lines and status into a folder and into a zip, and an upload of
// the cases left, or nothing written.
struct ZipSource {
    const char *name;
    std::vector<TestEntry> entries;
    int status;
    std::vector<std::string> messages;
    std::vector<std::pair<std::string, std::string>> cases; // each one's input and answer
    std::function<void(const fs::path &zip)> spoil = nullptr;
};

void PrintTo(const ZipSource &row, std::ostream *os)
{
    *os << row.name;
}

class ZipSources : public ::testing::TestWithParam<ZipSource> {};

TEST_P(ZipSources, AreReadWithinThemselves)
{
    const ZipSource &row = GetParam();
    TempDir dir;
    const fs::path zip = dir.path() / "pkg.zip";
    write_test_zip(zip, row.entries);
    if (row.spoil)
        row.spoil(zip);
    expect_archive_read(dir.path(), "pkg.zip", row.messages, row.status, row.cases);
}

constexpr unsigned kLink = 0120777;

// The bytes "spoilt" of the zip made a little otherwise: its CRC no longer holds.
void spoil_bytes(const fs::path &zip)
{
    std::string bytes = read_file(zip);
    bytes[bytes.find("spoilt")] = 'S';
    write_file(zip, bytes);
}

// The zip made shorter by its last `bytes`.
std::function<void(const fs::path &zip)> cut_end(std::size_t bytes)
{
    return [bytes](const fs::path &zip) {
        const std::string was = read_file(zip);
        write_file(zip, was.substr(0, was.size() - bytes));
    };
}

const std::vector<ZipSource> kZipSources = {
    {"NamesThatWouldLeadOutside",
     {{"1.in", "a"}, {"1.ans", "b"}, {"../2.in", "x"}, {"../2.ans", "x"}, {"/3.in", "x"},
      {"\\4.in", "x"}, {"C:5.in", "x"}, {"t/../../6.in", "x"}, {"t/../7.in", "c"},
      {"7.ans", "d"}},
     1,
     {"pkg.zip: ../2.in: its name leads outside the archive: left out",
      "pkg.zip: ../2.ans: its name leads outside the archive: left out",
      "pkg.zip: /3.in: its name leads outside the archive: left out",
      "pkg.zip: \\4.in: its name leads outside the archive: left out",
      "pkg.zip: C:5.in: its name leads outside the archive: left out",
      "pkg.zip: t/../../6.in: its name leads outside the archive: left out"},
     {{"a", "b"}, {"c", "d"}}},
    // A link inside is read as the entry it leads to, through others; one that leads out of
    // the zip, or to nothing, is left out.
    {"Links",
     {{"1.in", "a"},
      {"1.ans", "b"},
      {"s.in", "1.in", kLink},
      {"s.ans", "t/../t2.ans", kLink},
      {"t2.ans", "1.ans", kLink},
      {"out.in", "../1.in", kLink},
      {"out.ans", "b"},
      {"abs.in", "/etc/passwd", kLink},
      {"abs.ans", "b"},
      {"none.in", "nowhere.in", kLink},
      {"none.ans", "b"},
      {"loop.in", "loop.in", kLink},
      {"t/x", ""},
      {"sub/s.in", "../1.in", kLink},
      {"sub/s.ans", "../s.ans", kLink},
      {"dir.in", "t", kLink},
      {"dir.ans", "b"},
      {"loop.ans", "b"}},
     1,
     {native("pkg.zip/out.in") + ": a link that leads outside the archive: left out",
      native("pkg.zip/abs.in") + ": a link that leads outside the archive: left out",
      native("pkg.zip/abs.ans") + ": no input file abs.in: left out",
      native("pkg.zip/out.ans") + ": no input file out.in: left out",
      native("pkg.zip/t2.ans") + ": no input file t2.in: left out",
      native("pkg.zip/dir.in") + ": leads to a folder of the archive: case left out",
      native("pkg.zip/loop.in") + ": leads through too many links: case left out",
      native("pkg.zip/none.in") + ": leads to no file of the archive: case left out"},
     {{"a", "b"}, {"a", "b"}, {"a", "b"}}},
    // A zip inside is a file like any other: its cases are not looked for.
    {"ZipInAZip",
     {{"tests.zip", "PK\x03\x04"}, {"notes.txt", ""}},
     1,
     {kNoCase + "; " +
      native("pkg.zip/notes.txt") + " is none of them: nothing written"},
     {}},
    {"WrongChecksum",
     {{"1.in", "spoilt", 0, true}, {"1.ans", "b"}},
     2,
     {native("pkg.zip/1.in") + ": damaged: its data fails its CRC check: nothing written"},
     {},
     spoil_bytes},
    {"Truncated",
     {{"1.in", "a"}, {"1.ans", "b"}},
     2,
     {"cannot read pkg.zip: not a zip file, or a damaged one: nothing written"},
     {},
     [](const fs::path &zip) {
         const std::string bytes = read_file(zip);
         write_file(zip, bytes.substr(0, bytes.size() / 2));
     }},
    {"LinkAcrossFolders",
     {{"g1/1.in", "a"},
      {"g1/1.ans", "b"},
      {"g2/1.in", "../g1/1.in", kLink},
      {"g2/1.ans", "../g1/1.ans", kLink}},
     0,
     {},
     {{"a", "b"}, {"a", "b"}}},
    // As the system reads a link: through 40 links, but not 41.
    {"LinkChains", [] {
         std::vector<TestEntry> e = {{"r", "a"}, {"c.ans", "b"}, {"d.ans", "b"}};
         for (const char *chain : {"c", "d"}) {
             const int links = chain[0] == 'c' ? 40 : 41;
             for (int i = 1; i <= links; ++i)
                 e.push_back({i == 1 ? std::string(chain) + ".in" : chain + std::to_string(i),
                              i == links ? "r" : chain + std::to_string(i + 1), kLink});
         }
         return e;
     }(),
     1,
     {native("pkg.zip/d.in") + ": leads through too many links: case left out"},
     {{"a", "b"}}},
    // Each entry is read once, as it is copied: the last one damaged leaves nothing of the
    // copies before it.
    {"LastAnswerFailsItsChecksum",
     {{"1.in", "a"}, {"1.ans", "b"}, {"2.in", "c"}, {"2.ans", "d"}, {"3.in", "e"},
      {"3.ans", "spoilt", 0, true}},
     2,
     {native("pkg.zip/3.ans") + ": damaged: its data fails its CRC check: nothing written"},
     {},
     spoil_bytes},
    {"AnswerFailsItsChecksum",
     {{"1.in", "a"}, {"1.ans", "spoilt", 0, true}},
     2,
     {native("pkg.zip/1.ans") + ": damaged: its data fails its CRC check: nothing written"},
     {},
     spoil_bytes},
    // Its data ends before the size its headers give, though what there is passes its CRC.
    {"StoredShorterThanItSays",
     {},
     2,
     {native("pkg.zip/1.ans") + ": not a zip file, or a damaged one: nothing written"},
     {},
     [](const fs::path &zip) { write_raw_zip(zip, {{"1.in", "a"}, {"1.ans", "bbb", 6}}); }},
    {"LaterDirectoryEntryDamaged",
     {},
     2,
     {"cannot read pkg.zip: not a zip file, or a damaged one: nothing written"},
     {},
     [](const fs::path &zip) {
         write_raw_zip(zip, {{"1.in", "a"}, {"1.ans", "b"}, {"2.in", "c"}, {"2.ans", "d"}});
         std::string bytes = read_file(zip);
         const std::size_t first = bytes.find("PK\x01\x02");
         bytes[bytes.find("PK\x01\x02", bytes.find("PK\x01\x02", first + 1) + 1)] = 'Q';
         write_file(zip, bytes);
     }},
    {"MadeOnWindows",
     {{"t/1.in", "a", 0, false, 0x20}, {"t/1.ans", "b", 0, false, 0x20}, {"t/sub/", "", 0, false, 0x10}},
     0,
     {},
     {{"a", "b"}}},
    // Entries larger than the reader's buffers, their data last to first in the file.
    {"StoredLastToFirst",
     {},
     0,
     {},
     {{std::string(100000, 'a'), std::string(90000, 'b')}, {std::string(80000, 'c'), "d"}},
     [](const fs::path &zip) {
         write_raw_zip(zip,
                       {{"1.in", std::string(100000, 'a')}, {"1.ans", std::string(90000, 'b')},
                        {"2.in", std::string(80000, 'c')}, {"2.ans", "d"}},
                       true);
     }},
    // Which of two entries of one name the author meant cannot be known.
    {"NameTwice",
     {{"1.in", "a"}, {"1.ans", "b"}, {"t/1.in", "c"}, {"t/./1.in", "d"}, {"t/1.ans", "e"}},
     2,
     {"pkg.zip: t/1.in: the archive holds this name twice: nothing written"},
     {}},
    {"FileNamedAsAFolder",
     {{"t", "x"}, {"t/1.in", "a"}, {"t/1.ans", "b"}},
     2,
     {"pkg.zip: t: the archive holds this name twice: nothing written"},
     {}},
    {"FolderThenFileOfOneName",
     {{"t/1.in", "a"}, {"t/1.ans", "b"}, {"t", "x"}},
     2,
     {"pkg.zip: t: the archive holds this name twice: nothing written"},
     {}},
    {"LinkTooLong",
     {{"1.in", "a"}, {"1.ans", "b"}, {"l.in", std::string(5000, 'a'), kLink}, {"l.ans", "b"}},
     1,
     {native("pkg.zip/l.in") + ": a link of more than 4,096 bytes: left out",
      native("pkg.zip/l.ans") + ": no input file l.in: left out"},
     {{"a", "b"}}},
    {"LinkOfTheLongestLength",
     {{"1.in", "a"}, {"1.ans", "b"}, {"l.in", [] {
          std::string to;
          for (int i = 0; i < 2046; ++i)
              to += "./";
          return to + "1.in";
      }(), kLink}, {"l.ans", "c"}},
     0,
     {},
     {{"a", "b"}, {"a", "c"}}},
    // A count of 65,535 is taken as one that may have overflowed only where the zip holds as
    // many entries.
    {"EndRecordCountsTheMostAndALaterEntryDamaged",
     {},
     2,
     {"cannot read pkg.zip: not a zip file, or a damaged one: nothing written"},
     {},
     [](const fs::path &zip) {
         write_raw_zip(zip, {{"1.in", "a"}, {"1.ans", "b"}, {"2.in", "c"}, {"2.ans", "d"}});
         std::string bytes = read_file(zip);
         const std::size_t first = bytes.find("PK\x01\x02");
         bytes[bytes.find("PK\x01\x02", bytes.find("PK\x01\x02", first + 1) + 1)] = 'Q';
         const std::size_t end = bytes.rfind("PK\x05\x06");
         for (std::size_t at : {end + 8, end + 9, end + 10, end + 11})
             bytes[at] = '\xff';
         write_file(zip, bytes);
     }},
    // A link's data is read with the listing: damaged, the zip is refused whole.
    {"LinkDamaged",
     {{"s.in", "spoilt", kLink, true}, {"spoilt", "a"}, {"s.ans", "b"}},
     2,
     {native("pkg.zip/s.in") + ": damaged: its data fails its CRC check: nothing written"},
     {},
     spoil_bytes},
    // A method or an encryption not read is named as such: it is no damage.
    {"CompressedWithLzma",
     {},
     2,
     {native("pkg.zip/1.ans") + ": compressed with LZMA, which caseconv does not read: nothing written"},
     {},
     [](const fs::path &zip) { write_raw_zip(zip, {{"1.in", "a"}, {"1.ans", "b", -1, 14}}); }},
    {"Encrypted",
     {},
     2,
     {native("pkg.zip/1.in") + ": encrypted, which caseconv does not read: nothing written"},
     {},
     [](const fs::path &zip) { write_raw_zip(zip, {{"1.in", "a", -1, 0, 1}, {"1.ans", "b"}}); }},
    // Names that no file system holds are fine in a zip: none is ever made on the disk.
    {"NameWithAColon", {{"1:2.in", "a"}, {"1:2.ans", "b"}}, 0, {}, {{"a", "b"}}},
    // Cut by its last byte, or two: the end record is there, but not whole.
    {"CutByOneByte",
     {{"1.in", "a"}, {"1.ans", "b"}},
     2,
     {"cannot read pkg.zip: not a zip file, or a damaged one: nothing written"},
     {},
     cut_end(1)},
    {"CutByTwoBytes",
     {{"1.in", "a"}, {"1.ans", "b"}},
     2,
     {"cannot read pkg.zip: not a zip file, or a damaged one: nothing written"},
     {},
     cut_end(2)},
    // Entries whose data is another's would copy the same bytes many times over.
    {"DataOfAnotherEntry",
     {},
     2,
     {native("pkg.zip/2.in") + ": damaged: its data overlaps another entry's: nothing written"},
     {},
     [](const fs::path &zip) {
         write_raw_zip(zip, {{"1.in", "a"}, {"1.ans", "b"}, {"2.in", "a", -1, 0, 0, 0}, {"2.ans", "c"}});
     }},
    {"DataWithinAnotherEntrys",
     {},
     2,
     {native("pkg.zip/2.in") + ": damaged: its data overlaps another entry's: nothing written"},
     {},
     [](const fs::path &zip) {
         // 1.in's data is 2.in's local header and data, where 2.in's directory entry points.
         write_raw_zip(zip, {{"2.in", "a"}});
         const std::string inner = read_file(zip).substr(0, 35);
         write_raw_zip(zip, {{"1.in", inner}, {"1.ans", "b"}, {"2.in", "a", -1, 0, 0, 34}, {"2.ans", "c"}});
     }},
    // The comments whose end record lies beyond the last 65,535 bytes.
    {"LongestComment",
     {},
     0,
     {},
     {{"a", "b"}},
     [](const fs::path &zip) {
         write_raw_zip(zip, {{"1.in", "a"}, {"1.ans", "b"}}, false, std::string(65535, 'c'));
     }},
    {"ShortestCommentOutOfReach",
     {},
     0,
     {},
     {{"a", "b"}},
     [](const fs::path &zip) {
         write_raw_zip(zip, {{"1.in", "a"}, {"1.ans", "b"}}, false, std::string(65514, 'c'));
     }},
    // As many entries as a count of 16 bits holds, in the tool's own shape: an upload of
    // 32,767 cases and its .info.
    {"MostEntriesWithoutZip64Count",
     [] {
         std::vector<TestEntry> e = {{"1.in", "a"}, {"1.ans", "b"}};
         for (int i = 0; i < 65533; ++i)
             e.push_back({"n/" + std::to_string(i), ""});
         return e;
     }(),
     0,
     {},
     {{"a", "b"}}},
    // A single file at its top is no folder to start from.
    {"OneFileAlone",
     {{"1.in", "a"}},
     1,
     {native("pkg.zip/1.in") + ": no answer file 1.ans, 1.out or 1.sol: left out",
      kNoCase + "; " +
          native("pkg.zip/1.in") + " is none of them: nothing written"},
     {}},
    // A zip made without an entry for each folder.
    {"CasesTwoFoldersDown",
     {{"1.in", "a"}, {"1.ans", "b"}, {"t/u/1.in", "c"}, {"t/u/1.ans", "d"}},
     0,
     {},
     {{"a", "b"}, {"c", "d"}}},
    // Paths as deep as the disk's longest are read, and deeper ones left out, with their
    // folders.
    [] {
        std::string deep;
        for (int i = 0; i < 30000; ++i)
            deep += "a/";
        const std::string deepest = deep.substr(0, 4091); // its answer's path of 4,096 bytes
        return ZipSource{
            "DeepPaths",
            {{"1.in", "a"}, {"1.ans", "b"}, {deepest + "1.in", "c"}, {deepest + "1.ans", "d"},
             {deep, ""}, {deep + "1.in", "e"}, {deep + "1.ans", "f"}},
            1,
            {shown_safely("pkg.zip: " + deep + "1.in") + ": its path is longer than 4,096 bytes: left out",
             shown_safely("pkg.zip: " + deep + "1.ans") + ": its path is longer than 4,096 bytes: left out"},
            {{"a", "b"}, {"c", "d"}}};
    }(),
    {"NoZipAtAll",
     {},
     2,
     {"cannot read pkg.zip: not a zip file, or a damaged one: nothing written"},
     {},
     [](const fs::path &zip) { write_file(zip, "1.in 1.ans"); }},
};

INSTANTIATE_TEST_SUITE_P(Kinds, ZipSources, ::testing::ValuesIn(kZipSources),
                         [](const auto &info) { return std::string(info.param.name); });

// A case of files made by make_files.
Copied made(const std::string &input, const std::string &answer)
{
    return {native(input), native(answer), input, answer};
}

// Polygon's tests 1..n as tests/01, tests/01.a; "99" before "100".
std::vector<std::string> polygon_tests(int n)
{
    std::vector<std::string> paths;
    for (int i = 1; i <= n; ++i) {
        char name[32];
        (void)std::snprintf(name, sizeof name, "tests/%02d", i);
        paths.push_back(name);
        paths.push_back(std::string(name) + ".a");
    }
    return paths;
}

std::vector<Copied> polygon_upload(int n)
{
    std::vector<Copied> c;
    const std::vector<std::string> paths = polygon_tests(n);
    for (std::size_t i = 0; i < paths.size(); i += 2)
        c.push_back(made(paths[i], paths[i + 1]));
    return c;
}

// A Polygon package's problem.xml, its testset of three tests.
const char *const kPolygonXml =
    "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"no\"?>\n<problem revision=\"3\">\n"
    "<judging><testset name=\"pretests\"><test-count>1</test-count></testset>\n"
    "<testset name=\"tests\"><time-limit>1000</time-limit><test-count>3</test-count>\n"
    "<input-path-pattern>tests/%02d</input-path-pattern>\n"
    "<answer-path-pattern>tests/%02d.a</answer-path-pattern>\n"
    "<tests><test method=\"manual\"/><test/><test/></tests></testset></judging></problem>\n";

// Files beside a package's cases that look like cases and are none.
const std::vector<std::string> kKattisExtras = {
    "data/invalid_output/w.in",        "data/invalid_output/w.ans",
    "data/invalid_input/bad.in",       "data/invalid_answer/x.in",
    "data/invalid_answer/x.ans",       "data/valid_output/v.in",
    "data/valid_output/v.ans",         "data/secret/group1/invalid_input/b.in",
    "input_validators/v/test.in",      "output_validators/v/test.in",
    "output_validators/v/test.ans",    "submissions/accepted/s.in",
    "attachments/a.in",                "data_source/gen/g.in",
    "data/sample/1.out",               "data/sample/1.in.statement"};

const std::vector<Package> kPackages = {
    {"SampleAndGroups", make_package, {"-o", "upload", "data" + kSep + "sample", "data" + kSep + "secret"}, "upload", 0,
     {}, [] { return upload(sample() + groups()); }},
    {"FoldersInTheOrderGiven", make_package,
     {"--output=upload", "data" + kSep + "secret", "data" + kSep + "sample"}, "upload", 0, {},
     [] { return upload(groups() + sample()); }},
    // The package's root as the folder, and OUT inside it: the samples, then the secret data,
    // and nothing else of the package, nor any case at its root.
    {"KattisRootWithOutInside",
     [](const fs::path &d) {
         make_package(d);
         write_file(d / "0.in", "in root/0");
         write_file(d / "0.ans", "ans root/0");
         make_files(d, kKattisExtras);
         fs::create_directory(d / "upload");
     },
     {"--output", "upload"}, "upload", 0, {}, [] { return upload(sample() + groups()); }},
    {"KattisRootOfTheOldFormat",
     [](const fs::path &d) {
         make_package(d);
         fs::remove(d / "problem.yaml");
         write_file(d / "domjudge-problem.ini", "name=x");
         make_files(d, kKattisExtras);
     },
     {"-o", "upload", "."}, "upload", 0, {}, [] { return upload(sample() + groups()); }},
    // Its data folder, or a group in it: the validators' data is passed over wherever it lies.
    {"KattisData",
     [](const fs::path &d) {
         make_package(d);
         make_files(d, kKattisExtras);
     },
     {"-o", "upload", "data"}, "upload", 0, {}, [] { return upload(sample() + groups()); }},
    {"KattisGroup",
     [](const fs::path &d) {
         make_package(d);
         make_files(d, kKattisExtras);
     },
     {"-o", "upload", native("data/secret/group1")}, "upload", 0, {},
     [] {
         std::vector<Copied> c = groups();
         c.resize(3);
         return upload(c);
     }},
    // A Polygon package: its tests by number, 99 before 100, and nothing from files/ or
    // statements/, which hold what looks like tests.
    {"PolygonRoot",
     [](const fs::path &d) {
         write_file(d / "problem.xml", "<problem/>");
         make_files(d, polygon_tests(101));
         make_files(d, {"files/tests/validator-tests/01", "files/tests/validator-tests/01.a",
                        "statements/english/example.01", "statements/english/example.01.a",
                        "tests/1.in", "tests/1.ans"});
     },
     {"-o", "upload"}, "upload", 0, {}, [] { return upload(polygon_upload(101)); }},
    {"PolygonTests",
     [](const fs::path &d) { make_files(d, polygon_tests(12)); },
     {"-o", "upload", "tests"}, "upload", 0, {}, [] { return upload(polygon_upload(12)); }},
    // Given alone, as from the root: never an upload whose later tests take the numbers before
    // their own.
    {"PolygonTestsGivenWithAnswersMissing",
     [](const fs::path &d) {
         make_files(d, polygon_tests(12));
         fs::remove(d / "tests" / "05.a");
         fs::remove(d / "tests" / "11.a");
     },
     {"-o", "upload", "tests"}, "upload", 1,
     {"tests: holds 12 tests, 2 without their answers: " + native("tests/05.a") + ", " +
      native("tests/11.a") + ": nothing written"},
     nullptr},
    {"PolygonAnswerMissing",
     [](const fs::path &d) {
         write_file(d / "problem.xml", "<problem/>");
         make_files(d, polygon_tests(3));
         fs::remove(d / "tests" / "02.a");
     },
     {"-o", "upload", "."}, "upload", 1,
     {"tests: holds 3 tests, 1 without their answers: " + native("tests/02.a") +
      ": nothing written"},
     nullptr},
    // A standard package: its answers are made by its own scripts.
    {"PolygonWithoutAnswers",
     [](const fs::path &d) {
         write_file(d / "problem.xml", "<problem/>");
         make_files(d, {"tests/01", "tests/02", "doall.sh"});
     },
     {"-o", "upload"}, "upload", 1,
     {"tests holds tests without their answers N.a: a standard package holds none: run its "
      "doall.sh, or download the full package; nothing written"},
     nullptr},
    // Its generated tests absent, as in a copy kept in git: the hand-made ones alone are
    // there, without answers, from the root and from tests/.
    {"PolygonGeneratedTestsAbsent",
     [](const fs::path &d) {
         write_file(d / "problem.xml", kPolygonXml);
         make_files(d, {"tests/01", "doall.sh"});
     },
     {"-o", "upload"}, "upload", 1,
     {"problem.xml: lists 3 tests, 2 without their inputs: tests/02, tests/03; run its doall.sh, "
      "or download the full package: nothing written"},
     nullptr},
    {"PolygonGeneratedTestsAbsentGivenTests",
     [](const fs::path &d) {
         write_file(d / "problem.xml", kPolygonXml);
         make_files(d, {"tests/01", "doall.sh"});
     },
     {"-o", "upload", "tests"}, "upload", 1,
     {"tests holds tests without their answers N.a: a standard package holds none: run its "
      "doall.sh, or download the full package; nothing written"},
     nullptr},
    // Inputs and outputs in folders side by side, as task formats lay them out.
    {"CmsTask",
     [](const fs::path &d) {
         write_file(d / "task.yaml", "name: x");
         for (const char *i : {"0", "1", "2", "10"})
             make_files(d, {std::string("input/input") + i + ".txt",
                            std::string("output/output") + i + ".txt"});
     },
     {"-o", "upload"}, "upload", 0, {},
     [] {
         std::vector<Copied> c;
         for (const char *i : {"0", "1", "2", "10"})
             c.push_back(made(std::string("input/input") + i + ".txt",
                              std::string("output/output") + i + ".txt"));
         return upload(c);
     }},
    // Its two halves named alone are the package they make, in either order.
    {"HackerRankHalvesGiven",
     [](const fs::path &d) {
         make_files(d, {"hr/input/input00.txt", "hr/output/output00.txt", "hr/input/input01.txt",
                        "hr/output/output01.txt"});
     },
     {"-o", "upload", "hr" + kSep + "output", "hr" + kSep + "input"}, "upload", 0, {},
     [] {
         return upload({made("hr/input/input00.txt", "hr/output/output00.txt"),
                        made("hr/input/input01.txt", "hr/output/output01.txt")});
     }},
    {"HackerRankFolder",
     [](const fs::path &d) {
         make_files(d, {"hr/input/input00.txt", "hr/output/output00.txt", "hr/input/input01.txt",
                        "hr/output/output01.txt"});
     },
     {"-o", "upload", "hr"}, "upload", 0, {},
     [] {
         return upload({made("hr/input/input00.txt", "hr/output/output00.txt"),
                        made("hr/input/input01.txt", "hr/output/output01.txt")});
     }},
    {"AtCoderTask",
     [](const fs::path &d) {
         make_files(d, {"in/00_sample_00.txt", "out/00_sample_00.txt", "in/01_random_03.txt",
                        "out/01_random_03.txt", "in/subtask_1_11.txt", "out/subtask_1_11.txt"});
     },
     {"-o", "upload"}, "upload", 0, {},
     [] {
         return upload({made("in/00_sample_00.txt", "out/00_sample_00.txt"),
                        made("in/01_random_03.txt", "out/01_random_03.txt"),
                        made("in/subtask_1_11.txt", "out/subtask_1_11.txt")});
     }},
    // A stray input is told and left out; a stray output is no case and is not told.
    {"YukicoderWithAStrayInput",
     [](const fs::path &d) {
         make_files(d, {"test_in/a", "test_out/a", "test_in/stray", "test_out/b",
                        "test_in/input_b", "test_out/input_b"});
     },
     {"-o", "upload"}, "upload", 1,
     {native("test_in/stray") + ": no answer file in test_out: left out"},
     [] {
         return upload({made("test_in/a", "test_out/a"),
                        made("test_in/input_b", "test_out/input_b")});
     }},
    {"LibraryCheckerTask",
     [](const fs::path &d) {
         write_file(d / "info.toml", "[[tests]]");
         make_files(d, {"in/example_00.in", "out/example_00.out", "in/random_07.in",
                        "out/random_07.out"});
     },
     {"-o", "upload"}, "upload", 0, {},
     [] {
         return upload({made("in/example_00.in", "out/example_00.out"),
                        made("in/random_07.in", "out/random_07.out")});
     }},
    // A folder named in, with no out beside it, is a group like any other.
    {"FolderNamedInAlone",
     [](const fs::path &d) { make_files(d, {"t/in/1.in", "t/in/1.ans", "t/out.txt"}); },
     {"-o", "upload", "t"}, "upload", 0, {}, [] { return upload({made("t/in/1.in", "t/in/1.ans")}); }},
    {"SolAnswers",
     [](const fs::path &d) {
         make_files(d, {"numbers.01p-12.in", "numbers.01p-12.sol", "numbers.02-12.in",
                        "numbers.02-12.sol", "numbers.03-12.in", "numbers.03-12.ans",
                        "numbers.03-12.sol"});
     },
     {"-o", "upload"}, "upload", 0, {},
     [] {
         return upload({made("numbers.01p-12.in", "numbers.01p-12.sol"),
                        made("numbers.02-12.in", "numbers.02-12.sol"),
                        made("numbers.03-12.in", "numbers.03-12.ans")});
     }},
    // Each package in its judge's order, read from its own files. A Kattis package's in text
    // order, its samples linked into a group as 1.in beside 001-a.in, a group among the cases
    // where its name falls.
    {"KattisSamplesLinkedIntoAGroup",
     [](const fs::path &d) {
         write_file(d / "problem.yaml", "name: x");
         make_files(d, {"data/sample/1.in", "data/sample/1.ans", "data/sample/2.in",
                        "data/sample/2.ans", "data/secret/2.in", "data/secret/2.ans",
                        "data/secret/10.in", "data/secret/10.ans", "data/secret/g/001-a.in",
                        "data/secret/g/001-a.ans", "data/secret/g/002-b.in",
                        "data/secret/g/002-b.ans", "data/secret/h.in", "data/secret/h.ans"});
         fs::create_symlink("../../sample/1.in", d / "data" / "secret" / "g" / "1.in");
         fs::create_symlink("../../sample/1.ans", d / "data" / "secret" / "g" / "1.ans");
         // sshfs refuses to read some links (EPERM), which cannot_hold tells.
         for (const char *link : {"1.in", "1.ans"})
             (void)fs::read_symlink(d / "data" / "secret" / "g" / link);
     },
     {"-o", "upload"}, "upload", 0, {},
     [] {
         return upload({made("data/sample/1.in", "data/sample/1.ans"),
                        made("data/sample/2.in", "data/sample/2.ans"),
                        made("data/secret/10.in", "data/secret/10.ans"),
                        made("data/secret/2.in", "data/secret/2.ans"),
                        made("data/secret/g/001-a.in", "data/secret/g/001-a.ans"),
                        made("data/secret/g/002-b.in", "data/secret/g/002-b.ans"),
                        {native("data/secret/g/1.in"), native("data/secret/g/1.ans"),
                         "data/sample/1.in", "data/sample/1.ans"},
                        made("data/secret/h.in", "data/secret/h.ans")});
     }},
    {"KattisRootInNaturalOrder", make_package, {"-o", "upload", "--order", "natural"}, "upload",
     0, {}, [] { return upload(sample() + groups(NameOrder::natural)); }},
    {"DmojListInItsOrder",
     [](const fs::path &d) {
         std::vector<TestEntry> entries;
         for (const char *name : {"1", "b.0", "b.1", "dummy.1", "dummy.2", "unlisted"})
             for (const char *ext : {".in", ".out"})
                 entries.push_back({std::string(name) + ext, std::string(name) + ext});
         fs::create_directories(d / "p");
         write_test_zip(d / "p" / "tests.zip", entries);
         write_file(d / "p" / "init.yml",
                    "archive: tests.zip\ntest_cases:\n"
                    "- {in: dummy.1.in, out: dummy.1.out, points: 1}\n"
                    "- &two {in: dummy.2.in, out: dummy.2.out, points: 1}\n"
                    "- points: 5\n  batched:\n  - {in: b.1.in, out: b.1.out}\n"
                    "  - {in: b.0.in, out: b.0.out}\n"
                    "- {in: 1.in, out: 1.out, points: 1}\n");
     },
     {"-o", "upload", "p"}, "upload", 0, {},
     [] {
         std::vector<Copied> c;
         for (const char *name : {"dummy.1", "dummy.2", "b.1", "b.0", "1"})
             c.push_back({native("p/tests.zip/") + name + ".in",
                          native("p/tests.zip/") + name + ".out", std::string(name) + ".in",
                          std::string(name) + ".out"});
         return upload(c);
     },
     {}, false, {}, true},
    // As the judge reads them: a file beside init.yml before its archive's of that name.
    {"DmojFileBesideBeforeItsArchive",
     [](const fs::path &d) {
         fs::create_directories(d / "p");
         std::vector<TestEntry> entries;
         for (const char *name : {"b.1.in", "b.1.out", "b.2.in", "b.2.out", "b.3.in", "b.3.out"})
             entries.push_back({name, name});
         write_test_zip(d / "p" / "tests.zip", entries);
         make_files(d, {"p/b.1.out", "p/b.3.in", "p/b.3.out"});
         write_file(d / "p" / "init.yml", "archive: tests.zip\ntest_cases:\n"
                                          "- {in: b.1.in, out: b.1.out}\n"
                                          "- {in: b.2.in, out: b.2.out}\n"
                                          "- {in: b.3.in, out: b.3.out}\n");
     },
     {"-o", "upload", "p"}, "upload", 0, {},
     [] {
         return upload({{native("p/tests.zip/b.1.in"), native("p/b.1.out"), "b.1.in", "p/b.1.out"},
                        {native("p/tests.zip/b.2.in"), native("p/tests.zip/b.2.out"), "b.2.in",
                         "b.2.out"},
                        made("p/b.3.in", "p/b.3.out")});
     },
     {}, false, {}, true},
    {"DmojFileBesideItsArchiveHere",
     [](const fs::path &d) {
         write_test_zip(d / "tests.zip", {{"b.1.in", "b.1.in"}, {"b.1.out", "b.1.out"}});
         make_files(d, {"b.1.out"});
         write_file(d / "init.yml", "archive: tests.zip\ntest_cases:\n- {in: b.1.in, out: b.1.out}\n");
     },
     {"-o", "upload"}, "upload", 0, {},
     [] { return upload({{native("tests.zip/b.1.in"), "b.1.out", "b.1.in", "b.1.out"}}); },
     {}, false, {}, true},
    {"RefreshDmojFileBesideItsArchive",
     [](const fs::path &d) {
         fs::create_directories(d / "p");
         write_test_zip(d / "p" / "tests.zip", {{"b.1.in", "b.1.in"}, {"b.1.out", "b.1.out"}});
         write_file(d / "p" / "init.yml",
                    "archive: tests.zip\ntest_cases:\n- {in: b.1.in, out: b.1.out}\n");
         run_tool(d, "", {"-o", "upload", "p"});
         write_file(d / "p" / "b.1.out", "p/b.1.out");
     },
     {"-o", "upload", "p"}, "upload", 0, {},
     [] { return upload({{native("p/tests.zip/b.1.in"), native("p/b.1.out"), "b.1.in", "p/b.1.out"}}); },
     {"write " + native("upload/.caseconv-names") + ": cases 1 to 1",
      "copy " + native("p/b.1.out") + " " + native("upload/.1.out"), "write .info: 1, 1000"},
     true, {}, true},
    // The judge's driver runs the samples first, each part in text order; the toolkit's
    // files beside are no cases.
    {"Jutge",
     [](const fs::path &d) {
         write_file(d / "handler.yml", "handler: std\n");
         make_files(d, {"sample2.inp", "sample2.cor", "sample10.inp", "sample10.cor", "b.inp",
                        "b.cor", "a10.inp", "a10.cor", "a9.inp", "a9.cor", "solution.cc",
                        "problem.ca.tex"});
     },
     {"-o", "upload"}, "upload", 0, {},
     [] {
         return upload({made("sample10.inp", "sample10.cor"), made("sample2.inp", "sample2.cor"),
                        made("a10.inp", "a10.cor"), made("a9.inp", "a9.cor"),
                        made("b.inp", "b.cor")});
     }},
    {"JutgeInputWithoutAnswer",
     [](const fs::path &d) {
         write_file(d / "handler.yml", "handler: std\n");
         make_files(d, {"sample.inp", "sample.cor", "big.inp"});
     },
     {"-o", "upload"}, "upload", 2,
     {"big.inp: has no answer big.cor, which a Jutge problem gives every input: nothing written"},
     nullptr},
    // CMS runs task.yaml's n_input tests by their index, unpadded: input10 after input9; an
    // input past the count is never read, and left out in one line.
    {"CmsItalyYaml",
     [](const fs::path &d) {
         write_file(d / "task.yaml", "name: t\ntitle: T\nn_input: 11\n");
         std::vector<std::string> files;
         for (int i = 0; i <= 12; ++i) {
             files.push_back("input/input" + std::to_string(i) + ".txt");
             files.push_back("output/output" + std::to_string(i) + ".txt");
         }
         files.push_back("input/input99999999999999999999999.txt");
         make_files(d, files);
     },
     {"-o", "upload"}, "upload", 1,
     {native("input/input11.txt") + " and 2 more: past task.yaml's n_input of 11, which CMS "
                                    "never reads"},
     [] {
         std::vector<Copied> cases;
         for (int i = 0; i <= 10; ++i)
             cases.push_back(made("input/input" + std::to_string(i) + ".txt",
                                  "output/output" + std::to_string(i) + ".txt"));
         return upload(cases);
     }},
    {"CmsTwoPastTheCount",
     [](const fs::path &d) {
         write_file(d / "task.yaml", "n_input: 1\n");
         make_files(d, {"input/input0.txt", "output/output0.txt", "input/input2.txt",
                        "input/input1.txt", "output/output1.txt"});
     },
     {"-o", "upload"}, "upload", 1,
     {native("input/input1.txt") + " and 1 more: past task.yaml's n_input of 1, which CMS never "
                                   "reads"},
     [] { return upload({made("input/input0.txt", "output/output0.txt")}); }},
    // ejudge counts its tests from 1 up to the first not there, and judges none past it.
    {"Ejudge",
     [](const fs::path &d) {
         write_file(d / "problem.cfg", "# -*- coding: utf-8 -*-\n[problem]\nshort_name = \"A\"\n"
                                       "use_corr\ntest_pat = \"%02d.dat\"\ncorr_pat = \"%02d.ans\"\n");
         make_files(d, {"tests/01.dat", "tests/01.ans", "tests/02.dat", "tests/02.ans",
                        "tests/04.dat", "tests/04.ans", "tests/05.dat", "tests/05.ans",
                        "tests/003.dat", "tests/1a.dat", "tests/notes.txt"});
     },
     {"-o", "upload"}, "upload", 1,
     {native("tests/04.dat") + " and 1 more: past 03.dat, the first test not there, where ejudge "
                               "stops counting"},
     [] { return upload({made("tests/01.dat", "tests/01.ans"), made("tests/02.dat", "tests/02.ans")}); }},
    {"EjudgeOnePastTheGap",
     [](const fs::path &d) {
         write_file(d / "problem.cfg", "[problem]\n");
         make_files(d, {"tests/001.dat", "tests/001.ans", "tests/003.dat", "tests/003.ans"});
     },
     {"-o", "upload"}, "upload", 1,
     {native("tests/003.dat") + ": past 002.dat, the first test not there, where ejudge stops "
                                "counting"},
     [] { return upload({made("tests/001.dat", "tests/001.ans")}); }},
    {"EjudgeAnswerMissing",
     [](const fs::path &d) {
         write_file(d / "problem.cfg", "[problem]\nuse_corr\n");
         make_files(d, {"tests/001.dat", "tests/001.ans", "tests/002.dat"});
     },
     {"-o", "upload"}, "upload", 1,
     {"problem.cfg: lists 1 file not there: tests/002.ans: nothing written"},
     nullptr},
    // SYZOJ runs each subtask's cases in turn, as data.yml lists them; a file it does not
    // list is stale, never judged.
    {"Syzoj",
     [](const fs::path &d) {
         write_file(d / "data.yml", "subtasks:\n  - score: 30\n    type: sum\n    cases: [1, 10, 2]\n"
                                    "  - score: 70\n    type: min\n    cases: [big]\n"
                                    "inputFile: 'data#.in'\noutputFile: 'data#.out'\n");
         make_files(d, {"data1.in", "data1.out", "data2.in", "data2.out", "data10.in",
                        "data10.out", "databig.in", "databig.out", "data4.in", "data4.out",
                        "data3.in", "data.in", "std.cpp"});
     },
     {"-o", "upload"}, "upload", 1,
     {"data3.in and 1 more: not among the cases data.yml lists, which SYZOJ never judges"},
     [] {
         return upload({made("data1.in", "data1.out"), made("data10.in", "data10.out"),
                        made("data2.in", "data2.out"), made("databig.in", "databig.out")});
     }},
    {"SyzojListedFileMissing",
     [](const fs::path &d) {
         write_file(d / "data.yml", "subtasks:\n- cases: [1, 2]\ninputFile: a#.in\noutputFile: a#.out\n");
         make_files(d, {"a1.in", "a1.out", "a2.out"});
     },
     {"-o", "upload"}, "upload", 1, {"data.yml: lists 1 file not there: a2.in: nothing written"},
     nullptr},
    // Hydro runs its subtasks by their ids, each one's cases as listed; an input it does not
    // list is never judged.
    {"Hydro",
     [](const fs::path &d) {
         write_file(d / "config.yaml", "type: default\ntime: 1s\nmemory: 256m\nsubtasks:\n"
                                       "  - score: 70\n    id: 2\n    cases:\n"
                                       "      - input: big1.in\n        output: big1.out\n"
                                       "  - score: 30\n    id: 1\n    cases:\n"
                                       "      - input: s10.in\n        output: s10.ans\n"
                                       "      - input: s2.in\n        output: s2.ans\n");
         make_files(d, {"big1.in", "big1.out", "s2.in", "s2.ans", "s10.in", "s10.ans",
                        "old.in", "old.out", "new.in", "checker.cc"});
     },
     {"-o", "upload"}, "upload", 1,
     {"new.in and 1 more: not among the cases config.yaml lists, which Hydro never judges"},
     [] {
         return upload({made("s10.in", "s10.ans"), made("s2.in", "s2.ans"),
                        made("big1.in", "big1.out")});
     }},
    // Listing none, the judge finds its cases by their names: subtask 1's before subtask 2's,
    // each by the number it ends in. Its rules take no inputN.txt in input/.
    {"HydroByName",
     [](const fs::path &d) {
         write_file(d / "config.yaml", "type: default\ntime: 1s\nmemory: 256m\n");
         make_files(d, {"2-10.in", "2-10.out", "2-9.in", "2-9.ans", "input/input1.txt",
                        "input1.txt", "output1.txt", "1-3.in", "1-3.out", "lone.in", "x.in7",
                        "checker.cc", "input/z.in"});
     },
     {"-o", "upload"}, "upload", 1,
     {"lone.in and 1 more: no case by Hydro's names, which Hydro never judges",
      native("input/z.in") + ": no case by Hydro's names, which Hydro never judges"},
     [] {
         return upload({made("input1.txt", "output1.txt"), made("1-3.in", "1-3.out"),
                        made("2-9.in", "2-9.ans"), made("2-10.in", "2-10.out")});
     }},
    {"HydroByNameOrderLeftOpen",
     [](const fs::path &d) {
         write_file(d / "config.yaml", "time: 1s\n");
         make_files(d, {"a1.in", "a1.out", "x.in2", "x.ou2"});
     },
     {"-o", "upload"}, "upload", 1,
     {".: its names number some cases of a subtask and give others as NAME.inN, which leaves "
      "their order open: nothing written"},
     nullptr},
    // An FPS file is read as the folder HUSTOJ writes its tests into, in byte order.
    {"FpsFile",
     [](const fs::path &d) {
         write_file(d / "p.xml",
                    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<fps version=\"1.2\"><item>"
                    "<title>A+B</title><sample_input>1 2</sample_input><sample_output>3</sample_output>"
                    "<test_input name=\"b\">b&#13;&#10;in</test_input><test_input>t1 in</test_input>"
                    "<test_input name=\"a10\"><![CDATA[a10 <in>]]></test_input>"
                    "<test_output name=\"b\">b out</test_output><test_output>t1 out</test_output>"
                    "<test_output name=\"a10\">a10 out</test_output>"
                    "<test_output name=\"zz\">stray</test_output></item></fps>\n");
     },
     {"-o", "upload", "p.xml"}, "upload", 1,
     {native("p.xml/zz.out") + ": no input, which HUSTOJ never judges"},
     [] {
         const std::string p = native("p.xml/");
         return upload({{p + "a10.in", p + "a10.out", "a10 <in>", "a10 out"},
                        {p + "b.in", p + "b.out", "b\nin", "b out"},
                        {p + "sample.in", p + "sample.out", "1 2", "3"},
                        {p + "test1.in", p + "test1.out", "t1 in", "t1 out"}});
     },
     {}, false, {}, true},
    {"FpsTestWithoutAnswer",
     [](const fs::path &d) {
         write_file(d / "p.xml", "<fps><item><test_input name=\"x\">1</test_input>"
                                 "<test_input>2</test_input><test_output>2</test_output></item></fps>");
     },
     {"-o", "upload", "p.xml"}, "upload", 1,
     // HUSTOJ counts every test_input for testK, named or not: the answer is test0.out.
     {native("p.xml/test1.in") + ": no answer test1.out, and HUSTOJ's judge stops there: nothing written"},
     nullptr, {}, false, {}, true},
    {"FpsDamaged",
     [](const fs::path &d) { write_file(d / "p.xml", "<fps><item><test_input>1</test_input>"); },
     {"-o", "upload", "p.xml"}, "upload", 2,
     {"cannot read p.xml: not XML, or damaged: no element found at line 1: nothing written"},
     nullptr, {}, false, {}, true},
    {"FpsNameLeadsOutside",
     [](const fs::path &d) {
         write_file(d / "p.xml", "<fps><item><test_input name=\"../../x\">1</test_input></item></fps>");
     },
     {"-o", "upload", "p.xml"}, "upload", 2,
     {"cannot read p.xml: names a test ../../x.in, which is no file's name: nothing written"},
     nullptr, {}, false, {}, true},
    // A SIO2 package in a .tar.gz, its single top folder the task: read in the archive, in
    // natural order, as SIO2 runs it.
    {"TarGzGiven",
     [](const fs::path &d) {
         std::vector<TarTestEntry> entries = {{"abc/", "", '5'}, {"abc/config.yml", "title: A\n"}};
         for (const char *test : {"abc10a", "abc1b", "abc2a", "abc1a", "abc0"})
             for (const auto &[folder, extension] : {std::pair{"in", ".in"}, {"out", ".out"}}) {
                 const std::string path = std::string("abc/") + folder + "/" + test + extension;
                 entries.push_back({path, path});
             }
         write_file(d / "abc.tar.gz", gzip_of(tar_of(entries)));
     },
     {"-o", "upload", "abc.tar.gz"}, "upload", 0, {},
     [] {
         std::vector<Copied> copied;
         for (const char *test : {"abc0", "abc1a", "abc1b", "abc2a", "abc10a"}) {
             const std::string in = std::string("abc/in/") + test + ".in";
             const std::string out = std::string("abc/out/") + test + ".out";
             copied.push_back({native("abc.tar.gz/" + in), native("abc.tar.gz/" + out), in, out});
         }
         return upload(copied);
     },
     {}, false, {}, true},
    {"Sio2",
     [](const fs::path &d) {
         make_files(d, {"abc/in/abc10a.in", "abc/out/abc10a.out", "abc/in/abc2a.in",
                        "abc/out/abc2a.out", "abc/in/abc0.in", "abc/out/abc0.out",
                        "abc/out/abc3a.out", "abc/prog/abc.cpp", "abc/doc/abczad.tex"});
         write_file(d / "abc/config.yml", "title: A\ntime_limit: 1000\n");
     },
     {"-o", "upload", "abc"}, "upload", 0, {},
     [] {
         return upload({made("abc/in/abc0.in", "abc/out/abc0.out"),
                        made("abc/in/abc2a.in", "abc/out/abc2a.out"),
                        made("abc/in/abc10a.in", "abc/out/abc10a.out")});
     },
     // Zipped without its folder, the package loses the task's name its tests begin with.
     {}, false, {}, true},
    {"Sio2NoTestOfTheTask",
     [](const fs::path &d) {
         make_files(d, {"abc/in/abc1a.in", "abc/out/abc1a.out", "abc/in/abd1a.in",
                        "abc/out/abd1a.out"});
         write_file(d / "abc/config.yml", "title: A\n");
     },
     {"-o", "upload", "abc"}, "upload", 2,
     {native("abc/in/abd1a.in") + ": is no test of the task abc, whose tests SIO2 names abc1a.in: "
                                  "a group's number, then letters: nothing written"},
     nullptr},
    {"Sio2InputWithoutAnswer",
     [](const fs::path &d) {
         make_files(d, {"abc/in/abc1a.in", "abc/out/abc1a.out", "abc/in/abc1b.in"});
         write_file(d / "abc/config.yml", "title: A\n");
     },
     {"-o", "upload", "abc"}, "upload", 2,
     {native("abc/in/abc1b.in") + ": has no answer out/abc1b.out, which SIO2 makes by running "
                                  "the model solution, and caseconv cannot: nothing written"},
     nullptr},
    {"HydroListedFileMissing",
     [](const fs::path &d) {
         write_file(d / "config.yml", "cases:\n- {input: 1.in, output: 1.out}\n");
         make_files(d, {"1.in"});
     },
     {"-o", "upload"}, "upload", 1, {"config.yml: lists 1 file not there: 1.out: nothing written"},
     nullptr},
    {"CmsCountedTestMissing",
     [](const fs::path &d) {
         write_file(d / "task.yaml", "n_input: 3\n");
         make_files(d, {"input/input0.txt", "output/output0.txt", "input/input1.txt",
                        "input/input2.txt", "output/output2.txt"});
     },
     {"-o", "upload"}, "upload", 1,
     {"task.yaml: lists 1 file not there: output/output1.txt: nothing written"},
     nullptr},
    {"DmojFilesBeside",
     [](const fs::path &d) {
         make_files(d, {"2.in", "2.out", "10.in", "10.out", "extra.in", "extra.out"});
         write_file(d / "init.yml", "test_cases:\n- {in: 10.in, out: 10.out}\n"
                                    "- {in: 2.in, out: 2.out}\n");
     },
     {"-o", "upload"}, "upload", 0, {},
     [] { return upload({made("10.in", "10.out"), made("2.in", "2.out")}); }},
    // Each case's files where the list puts them, one answer in a folder of its own.
    {"DmojFilesInFolders",
     [](const fs::path &d) {
         make_files(d, {"in/1.in", "out/1.out", "in/2.in", "late/2.out"});
         write_file(d / "init.yml", "test_cases:\n- {in: in/1.in, out: out/1.out}\n"
                                    "- {in: in/2.in, out: late/2.out}\n");
     },
     {"-o", "upload"}, "upload", 0, {},
     [] { return upload({made("in/1.in", "out/1.out"), made("in/2.in", "late/2.out")}); }},
    {"DmojListedFileMissing",
     [](const fs::path &d) {
         make_files(d, {"1.in", "1.out", "2.in"});
         write_file(d / "init.yml", "test_cases:\n- {in: 1.in, out: 1.out}\n"
                                    "- {in: 2.in, out: 2.out}\n");
     },
     {"-o", "upload"}, "upload", 1, {"init.yml: lists 1 file not there: 2.out: nothing written"},
     nullptr},
    {"DmojGenerator",
     [](const fs::path &d) {
         write_file(d / "init.yml", "generator: gen.py\ntest_cases:\n"
                                    "- {generator_args: [1], points: 1}\n");
     },
     {"-o", "upload"}, "upload", 1,
     {"init.yml: its cases are made by its generator as it judges: no file to copy: nothing "
      "written"},
     nullptr},
    {"DmojArchiveMatchedByName",
     [](const fs::path &d) {
         std::vector<TestEntry> entries;
         for (const char *name : {"p.2.1", "p.10", "p.2.0", "p.3"})
             for (const char *ext : {".in", ".out"})
                 entries.push_back({std::string(name) + ext, std::string(name) + ext});
         write_test_zip(d / "t.zip", entries);
         write_file(d / "init.yml", "archive: t.zip\n");
     },
     {"-o", "upload"}, "upload", 0, {},
     [] {
         std::vector<Copied> c;
         for (const char *name : {"p.2.0", "p.2.1", "p.3", "p.10"})
             c.push_back({native("t.zip/") + name + ".in", native("t.zip/") + name + ".out",
                          std::string(name) + ".in", std::string(name) + ".out"});
         return upload(c);
     },
     {}, false, {}, true},
    {"DmojArchiveMatchedByItsOwnFormats",
     [](const fs::path &d) {
         std::vector<TestEntry> entries;
         for (const char *name : {"1", "dummy.1", "dummy.2"})
             for (const char *ext : {".in", ".out"})
                 entries.push_back({std::string(name) + ext, std::string(name) + ext});
         write_test_zip(d / "cases.zip", entries);
         write_file(d / "init.yml", "archive: cases.zip\ntest_cases:\n"
                                    "  input_format: ((?P<batch>\\w+)\\.)?(?P<case>\\d+)\\.in\n"
                                    "  output_format: ((?P<batch>\\w+)\\.)?(?P<case>\\d+)\\.out\n"
                                    "  case_points: [0, 1]\n");
     },
     {"-o", "upload"}, "upload", 0, {},
     [] {
         std::vector<Copied> c;
         for (const char *name : {"dummy.1", "dummy.2", "1"})
             c.push_back({native("cases.zip/") + name + ".in", native("cases.zip/") + name + ".out",
                          std::string(name) + ".in", std::string(name) + ".out"});
         return upload(c);
     },
     {}, false, {}, true},
    {"DmojOwnFormatWithoutCase",
     [](const fs::path &d) {
         write_test_zip(d / "cases.zip", {{"1.in", "1"}, {"1.out", "1"}});
         write_file(d / "init.yml", "archive: cases.zip\ntest_cases:\n"
                                    "  input_format: (?P<batch>\\d+)\\.in\n");
     },
     {"-o", "upload"}, "upload", 1,
     {"init.yml: its input_format has no group named case, which numbers each case: nothing "
      "written"},
     nullptr},
    {"DmojOutsideItsFolder",
     [](const fs::path &d) {
         make_files(d, {"p/1.out", "x.in"});
         write_file(d / "p" / "init.yml", "test_cases:\n- {in: ../x.in, out: 1.out}\n");
     },
     {"-o", "upload", "p"}, "upload", 2,
     {native("p/init.yml") + ": names ../x.in, which leads outside its folder: nothing written"},
     nullptr},
    {"DmojArchiveInAZip",
     [](const fs::path &d) {
         write_test_zip(d / "p.zip", {{"init.yml", "archive: t.zip\n"}, {"t.zip", "PK"}});
     },
     {"-o", "upload", "p.zip"}, "upload", 2,
     {native("p.zip/init.yml") + ": its archive t.zip lies in a zip: unzip the package first: "
                                 "nothing written"},
     nullptr},
    {"DmojArchiveCaseWithoutAnswer",
     [](const fs::path &d) {
         write_test_zip(d / "t.zip", {{"p.1.in", "1"}, {"p.1.out", "1"}, {"p.2.in", "2"}});
         write_file(d / "init.yml", "archive: t.zip\n");
     },
     {"-o", "upload"}, "upload", 1,
     {"t.zip: p.2.in has no partner the judge would match: nothing written"}, nullptr},
    {"PolygonListedWithoutAnswers",
     [](const fs::path &d) {
         write_file(d / "problem.xml", kPolygonXml);
         make_files(d, {"tests/01", "tests/02", "tests/03"});
     },
     {"-o", "upload"}, "upload", 1,
     {"tests holds tests without their answers N.a: a standard package holds none: download "
      "the full package; nothing written"},
     nullptr},
    // A package's own file larger than any real one is refused, whatever it holds.
    {"PackageFileTooLarge",
     [](const fs::path &d) {
         write_file(d / "init.yml", "test_cases: []\n" + std::string(1 << 20, '#'));
         make_files(d, {"1.in", "1.ans"});
     },
     {"-o", "upload"}, "upload", 2,
     {"cannot read init.yml: larger than 1 MiB, which no such file is: nothing written"},
     nullptr},
    // An init.yml of another tool's: the folder is read by its names.
    {"UnrelatedInitYml",
     [](const fs::path &d) {
         write_file(d / "init.yml", "- hosts: all\n  roles: [web]\n");
         make_files(d, {"1.in", "1.ans"});
     },
     {"-o", "upload"}, "upload", 0, {}, [] { return upload({made("1.in", "1.ans")}); }},
    // A name given empty names no file.
    {"DmojEmptyAnswerName",
     [](const fs::path &d) {
         make_files(d, {"1.in", "1.out"});
         write_file(d / "init.yml", "test_cases:\n- {in: 1.in, out: ''}\n");
     },
     {"-o", "upload"}, "upload", 1,
     {"init.yml: its case 1 names no input or no answer file: nothing written"}, nullptr},
    // 1,000 batches of 1,001 cases in 21 KB: refused by their number before any is looked for.
    {"DmojTooManyCases",
     [](const fs::path &d) {
         std::string yml = "test_cases:\n- batched: &b\n  - &c {in: 1.in, out: 1.out}\n";
         for (int i = 0; i < 1000; ++i)
             yml += "  - *c\n";
         for (int i = 0; i < 999; ++i)
             yml += "- batched: *b\n";
         write_file(d / "init.yml", yml);
     },
     {"-o", "upload"}, "upload", 2,
     {"cannot read init.yml: it lists more than 1,000,000 cases: nothing written"}, nullptr},
    {"DmojPathWithAColon",
     [](const fs::path &d) {
         make_files(d, {"1.out"});
         write_file(d / "init.yml", "test_cases:\n- {in: 'c:1.in', out: 1.out}\n");
     },
     {"-o", "upload"}, "upload", 2,
     {"init.yml: names c:1.in, which leads outside its folder: nothing written"}, nullptr},
    {"DmojListedNameIsAFolder",
     [](const fs::path &d) {
         make_files(d, {"1.in/x", "1.out"});
         write_file(d / "init.yml", "test_cases:\n- {in: 1.in, out: 1.out}\n");
     },
     {"-o", "upload"}, "upload", 1, {"init.yml: lists 1 file not there: 1.in: nothing written"},
     nullptr},
    // A listed name is shown safely in the reason too.
    {"DmojListedNamesWithAnEscape",
     [](const fs::path &d) {
         write_file(d / "init.yml", "test_cases:\n- {in: \"a\\e[2Jb.in\", out: \"a\\e[2Jb.out\"}\n");
     },
     {"-o", "upload"}, "upload", 1,
     {"init.yml: lists 2 files not there: a?[2Jb.in, a?[2Jb.out: nothing written"}, nullptr},
    // An answer's name that a package's own file gives is judged as an input's: no line of
    // the names file is forged.
    {"DmojAnswerNamedWithAControlCharacter",
     [](const fs::path &d) {
         std::error_code refused;
         fs::create_directories(d / "x\n1", refused);
         if (refused)
             throw fs::filesystem_error("a name with a control character", d,
                                        std::make_error_code(std::errc::operation_not_supported));
         fs::remove(d / "x\n1");
         make_files(d, {"1.in", "1.out", "2.in", "x\n1\t1.in\tforged.out"});
         write_file(d / "init.yml", "test_cases:\n- {in: 1.in, out: 1.out}\n"
                                    "- {in: 2.in, out: \"x\\n1\\t1.in\\tforged.out\"}\n");
     },
     {"-o", "upload"}, "upload", 1,
     {"x?1?1.in?forged.out: its path holds a control character: case left out"},
     [] { return upload({made("1.in", "1.out")}); }},
    // A damaged marker refuses the package: its cases are never guessed from their names.
    {"DmojDamagedInitYml",
     [](const fs::path &d) {
         make_files(d, {"1.in", "1.out", "2.in", "2.out"});
         write_file(d / "init.yml", "test_cases:\n\t- {in: 1.in, out: 1.out}\n");
     },
     {"-o", "upload"}, "upload", 2, {"cannot read init.yml: not YAML, or damaged: nothing written"},
     nullptr},
    {"UojDamagedProblemConf",
     [](const fs::path &d) {
         write_file(d / "problem.conf", "n_tests 2x\ninput_pre t\ninput_suf in\noutput_pre t\n"
                                        "output_suf out\n");
         make_files(d, {"t1.in", "t1.out", "t2.in", "t2.out"});
     },
     {"-o", "upload"}, "upload", 2,
     {"cannot read problem.conf: its n_tests, input_pre, input_suf, output_pre or output_suf is "
      "not there, or a count is no number up to 1,000,000: nothing written"},
     nullptr},
    // Two kinds of names in one folder: the kind of more cases is taken, the other told.
    {"NumberedNameBesideCasesByName",
     [](const fs::path &d) {
         make_files(d, {"t/1.in", "t/1.ans", "t/2.in", "t/2.ans", "t/notes.in.2", "t/notes.out.2"});
     },
     {"-o", "upload", "t"}, "upload", 1,
     {native("t/notes.in.2") + ": named NAME.in.N beside more cases named NAME.in: left out"},
     [] { return upload({made("t/1.in", "t/1.ans"), made("t/2.in", "t/2.ans")}); }},
    // Nothing outside the FOLDERs is read through a package's own file: its archive, or a
    // folder on a listed path, that a link leads out of; an archive that is no zip.
    {"DmojArchiveLinkedOutside",
     [](const fs::path &d) {
         make_files(d, {"outside/notes.txt", "p/notes.txt"});
         write_test_zip(d / "outside" / "t.zip", {{"1.in", "secret"}, {"1.out", "secret"}});
         fs::create_symlink(".." + kSep + "outside" + kSep + "t.zip", d / "p" / "e.zip");
         (void)fs::read_symlink(d / "p" / "e.zip");
         write_file(d / "p" / "init.yml", "archive: e.zip\ntest_cases:\n- {in: 1.in, out: 1.out}\n");
     },
     {"-o", "upload", "p"}, "upload", 2,
     {native("p/e.zip") + ": leads outside the folders given: nothing written"}, nullptr, {},
     false, {}, true},
    {"DmojArchiveIsAFolder",
     [](const fs::path &d) {
         make_files(d, {"p/t.zip/1.in", "p/t.zip/1.out"});
         write_file(d / "p" / "init.yml", "archive: t.zip\ntest_cases:\n- {in: 1.in, out: 1.out}\n");
     },
     {"-o", "upload", "p"}, "upload", 2, {native("p/t.zip") + ": is no zip: nothing written"},
     nullptr},
    {"DmojListedPathThroughALinkOutside",
     [](const fs::path &d) {
         make_files(d, {"outside/passwd", "p/notes.txt"});
         fs::create_directory_symlink(".." + kSep + "outside", d / "p" / "o");
         (void)fs::read_symlink(d / "p" / "o");
         write_file(d / "p" / "init.yml", "test_cases:\n- {in: o/passwd, out: o/passwd}\n");
     },
     {"-o", "upload", "p"}, "upload", 2,
     {native("p/init.yml") + ": names o/passwd, which leads outside the folders given: nothing "
                             "written"},
     nullptr},
    // A million listed tests of which one is there are looked for one at a time: refused in
    // what one takes.
    {"PolygonMillionListedOneThere",
     [](const fs::path &d) {
         write_file(d / "problem.xml",
                    "<problem><judging><testset name=\"tests\"><test-count>1000000</test-count>"
                    "<input-path-pattern>tests/%06d</input-path-pattern>"
                    "<answer-path-pattern>tests/%06d.a</answer-path-pattern></testset>"
                    "</judging></problem>");
         make_files(d, {"tests/000001", "tests/000001.a"});
     },
     {"-o", "upload"}, "upload", 1,
     {"problem.xml: lists 1000000 tests, 999999 without their inputs: tests/000002, tests/000003, "
      "tests/000004, tests/000005, tests/000006 and 999994 more; download the full package: "
      "nothing written"},
     nullptr},
    {"DmojPathTooLong",
     [](const fs::path &d) {
         make_files(d, {"1.in", "1.out"});
         write_file(d / "init.yml", "test_cases:\n- {in: 1.in, out: 1.out}\n- {in: " +
                                        std::string(5000, 'a') + ", out: 1.out}\n");
     },
     {"-o", "upload"}, "upload", 2,
     {"init.yml: names a path longer than 4,096 bytes, which no file has: nothing written"},
     nullptr},
    // A listed folder that is not there holds files not there, no link out of the FOLDERs;
    // the inputs are named first, five at most.
    {"DmojListedFolderMissing",
     [](const fs::path &d) {
         make_files(d, {"1.in", "1.out"});
         write_file(d / "init.yml", "test_cases:\n- {in: 1.in, out: 1.out}\n"
                                    "- {in: gone/2.in, out: gone/2.out}\n");
     },
     {"-o", "upload"}, "upload", 1,
     {"init.yml: lists 2 files not there: gone/2.in, gone/2.out: nothing written"}, nullptr},
    {"DmojSixListedFilesMissing",
     [](const fs::path &d) {
         write_file(d / "init.yml", "test_cases:\n- {in: 1.in, out: 1.out}\n"
                                    "- {in: 2.in, out: 2.out}\n- {in: 3.in, out: 3.out}\n");
     },
     {"-o", "upload"}, "upload", 1,
     {"init.yml: lists 6 files not there: 1.in, 2.in, 3.in, 1.out, 2.out and 1 more: nothing "
      "written"},
     nullptr},
    // Re-paired answers of the same size and time are other files: both are copied again.
    {"RefreshDmojRepaired",
     [](const fs::path &d) {
         make_files(d, {"1.in", "2.in"});
         write_file(d / "1.out", "ans A");
         write_file(d / "2.out", "ans B");
         fs::last_write_time(d / "2.out", fs::last_write_time(d / "1.out"));
         write_file(d / "init.yml", "test_cases:\n- {in: 1.in, out: 1.out}\n"
                                    "- {in: 2.in, out: 2.out}\n");
         ASSERT_EQ(run_tool(d, "", {"-o", "upload"}).status, 0);
         write_file(d / "init.yml", "test_cases:\n- {in: 1.in, out: 2.out}\n"
                                    "- {in: 2.in, out: 1.out}\n");
     },
     {"-o", "upload"}, "upload", 0, {},
     [] {
         return upload({{"1.in", "2.out", "1.in", "ans B"}, {"2.in", "1.out", "2.in", "ans A"}});
     },
     {"write " + native("upload/.caseconv-names") + ": cases 1 to 2",
      "copy 2.out " + native("upload/.1.out"), "copy 1.out " + native("upload/.2.out"),
      "write .info: 2, 1000"},
     true},
    // A folder and a zip read at once, looked at on threads: the same command copies nothing.
    {"RefreshFolderAndZipFolder",
     [](const fs::path &d) {
         make_files(d, {"t/1.in", "t/1.ans"});
         write_test_zip(d / "z.zip", {{"2.in", "2.in"}, {"2.ans", "2.ans"}});
         ASSERT_EQ(run_tool(d, "", {"-o", "upload", "t", "z.zip"}).status, 0);
     },
     {"-o", "upload", "t", "z.zip"}, "upload", 0, {},
     [] {
         return upload({made("t/1.in", "t/1.ans"),
                        {native("z.zip/2.in"), native("z.zip/2.ans"), "2.in", "2.ans"}});
     },
     {}, true},
    {"UojProblemConfOfWindowsLines",
     [](const fs::path &d) {
         write_file(d / "problem.conf", "n_tests 2\r\nn_ex_tests 0\r\ninput_pre www\r\n"
                                        "input_suf txt\r\noutput_pre ans\r\noutput_suf res\r\n");
         make_files(d, {"www1.txt", "ans1.res", "www2.txt", "ans2.res"});
     },
     {"-o", "upload"}, "upload", 0, {},
     [] { return upload({made("www1.txt", "ans1.res"), made("www2.txt", "ans2.res")}); }},
    {"UojProblemConfWithoutExtraTests",
     [](const fs::path &d) {
         write_file(d / "problem.conf", "n_tests 2\ninput_pre www\ninput_suf txt\n"
                                        "output_pre ans\noutput_suf res\n");
         make_files(d, {"www1.txt", "ans1.res", "www2.txt", "ans2.res"});
     },
     {"-o", "upload"}, "upload", 0, {},
     [] { return upload({made("www1.txt", "ans1.res"), made("www2.txt", "ans2.res")}); }},
    // A folder of cases at its top and the same cases in an older layout below: the top's
    // taken, the others told in one line.
    {"TwoLayoutsInOneFolder",
     [](const fs::path &d) {
         make_files(d, {"friends/friends.01-1.in", "friends/friends.01-1.sol",
                        "friends/friends.02-1.in", "friends/friends.02-1.sol",
                        "friends/1/friends.in.1", "friends/1/friends.out.1",
                        "friends/2/friends.in.2", "friends/2/friends.out.2",
                        "friends/3/friends.in.3", "friends/3/friends.out.3"});
     },
     {"-o", "upload", "friends"}, "upload", 1,
     {native("friends/1") + " and 2 more folders: hold 3 cases named NAME.in.N, another layout "
      "than the 2 named NAME.in taken: left out; name their folders alone to upload them"},
     [] {
         return upload({made("friends/friends.01-1.in", "friends/friends.01-1.sol"),
                        made("friends/friends.02-1.in", "friends/friends.02-1.sol")});
     }},
    {"TwoLayoutsTheFirstBelow",
     [](const fs::path &d) {
         make_files(d, {"b/1/x.in.1", "b/1/x.out.1", "b/2/y.in", "b/2/y.ans"});
     },
     {"-o", "upload", "b"}, "upload", 1,
     {native("b/2") + ": holds 1 case named NAME.in, another layout than the 1 named NAME.in.N "
      "taken: left out; name its folder alone to upload them"},
     [] { return upload({made("b/1/x.in.1", "b/1/x.out.1")}); }},
    {"NumberedNamesAnsweredByBoth",
     [](const fs::path &d) { make_files(d, {"b/x.in.1", "b/x.ans.1", "b/x.out.1"}); },
     {"-o", "upload", "b"}, "upload", 0, {}, [] { return upload({made("b/x.in.1", "b/x.out.1")}); }},
    // g-1 sorts before g/1 as the judge sorts the paths; naturally a folder's own cases come
    // before its groups.
    {"KattisCaseNamedLikeItsGroup",
     [](const fs::path &d) {
         write_file(d / "problem.yaml", "name: x");
         make_files(d, {"data/secret/g/1.in", "data/secret/g/1.ans", "data/secret/g-1.in",
                        "data/secret/g-1.ans", "data/secret/h.in", "data/secret/h.ans"});
     },
     {"-o", "upload"}, "upload", 0, {},
     [] {
         return upload({made("data/secret/g-1.in", "data/secret/g-1.ans"),
                        made("data/secret/g/1.in", "data/secret/g/1.ans"),
                        made("data/secret/h.in", "data/secret/h.ans")});
     }},
    {"KattisCaseNamedLikeItsGroupInNaturalOrder",
     [](const fs::path &d) {
         write_file(d / "problem.yaml", "name: x");
         make_files(d, {"data/secret/g/1.in", "data/secret/g/1.ans", "data/secret/g-1.in",
                        "data/secret/g-1.ans", "data/secret/h.in", "data/secret/h.ans"});
     },
     {"-o", "upload", "--order", "natural"}, "upload", 0, {},
     [] {
         return upload({made("data/secret/g-1.in", "data/secret/g-1.ans"),
                        made("data/secret/h.in", "data/secret/h.ans"),
                        made("data/secret/g/1.in", "data/secret/g/1.ans")});
     }},
    // Which of two packages the author meant cannot be known.
    {"PolygonAndTpsAtOneRoot",
     [](const fs::path &d) {
         write_file(d / "problem.xml", kPolygonXml);
         write_file(d / "problem.json", R"({"name": "aplusb"})");
         make_files(d, polygon_tests(3));
     },
     {"-o", "upload"}, "upload", 2,
     {".: is read two ways, as Polygon and as TPS; name the folder of its cases: nothing written"},
     nullptr},
    {"TpsTask",
     [](const fs::path &d) {
         write_file(d / "problem.json", R"({"name": "aplusb", "type": "Batch"})");
         make_files(d, {"tests/0-01.in", "tests/0-01.out", "tests/1-10.in", "tests/1-10.out",
                        "tests/1-2.in", "tests/1-2.out", "gen/manual/a.in", "solution/x.in",
                        "tests/mapping"});
     },
     {"-o", "upload"}, "upload", 0, {},
     [] {
         return upload({made("tests/0-01.in", "tests/0-01.out"),
                        made("tests/1-10.in", "tests/1-10.out"),
                        made("tests/1-2.in", "tests/1-2.out")});
     }},
    {"UojProblemConf",
     [](const fs::path &d) {
         write_file(d / "problem.conf", "use_builtin_judger on\nn_tests 10\nn_ex_tests 1\n"
                                        "input_pre www\ninput_suf txt\noutput_pre ans\n"
                                        "output_suf res\n");
         for (int i = 1; i <= 10; ++i)
             make_files(d, {"www" + std::to_string(i) + ".txt", "ans" + std::to_string(i) + ".res"});
         make_files(d, {"ex_www1.txt", "ex_ans1.res", "www11.txt", "ans11.res"});
     },
     {"-o", "upload"}, "upload", 0, {},
     [] {
         std::vector<Copied> c;
         for (int i = 1; i <= 10; ++i)
             c.push_back(made("www" + std::to_string(i) + ".txt", "ans" + std::to_string(i) + ".res"));
         c.push_back(made("ex_www1.txt", "ex_ans1.res"));
         return upload(c);
     }},
    {"NumberedNames",
     [](const fs::path &d) {
         make_files(d, {"b/dem.in.1", "b/dem.out.1", "b/dem.in.10", "b/dem.ans.10", "b/dem.in.2",
                        "b/dem.out.2"});
     },
     {"-o", "upload", "b"}, "upload", 0, {},
     [] {
         return upload({made("b/dem.in.1", "b/dem.out.1"), made("b/dem.in.2", "b/dem.out.2"),
                        made("b/dem.in.10", "b/dem.ans.10")});
     }},
    {"NumberedNamesAnsweredByAns",
     [](const fs::path &d) { make_files(d, {"b/x.in.1", "b/x.ans.1"}); },
     {"-o", "upload", "b"}, "upload", 0, {}, [] { return upload({made("b/x.in.1", "b/x.ans.1")}); }},
    // A folder named like such an input is no case: the folder's own cases are read by name.
    {"NumberedNameOfAFolder",
     [](const fs::path &d) {
         make_files(d, {"t/1.in", "t/1.ans", "t/d.out.1"});
         fs::create_directories(d / "t" / "d.in.1");
     },
     {"-o", "upload", "t"}, "upload", 0, {}, [] { return upload({made("t/1.in", "t/1.ans")}); }},
    {"PolygonListedAnswerMissing",
     [](const fs::path &d) {
         write_file(d / "problem.xml", kPolygonXml);
         make_files(d, polygon_tests(3));
         fs::remove(d / "tests" / "02.a");
     },
     {"-o", "upload"}, "upload", 1,
     {"problem.xml: lists 3 tests, 1 without their answers: tests/02.a: nothing written"},
     nullptr},
    {"PolygonCountBelowItsFiles",
     [](const fs::path &d) {
         write_file(d / "problem.xml", kPolygonXml);
         make_files(d, polygon_tests(5));
     },
     {"-o", "upload"}, "upload", 0, {}, [] { return upload(polygon_upload(3)); }},
    {"ZipBeside",
     [](const fs::path &d) {
         write_test_zip(d / "aplusb-CMS.zip", {{"1.in", "1"}, {"1.out", "1"}});
         write_file(d / "notes.txt", "x");
     },
     {"-o", "upload"}, "upload", 1,
     {"no case to copy: a zip is here: caseconv -o upload aplusb-CMS.zip reads it; nothing "
      "written"},
     nullptr},
    // An .xml beside is hinted where it is an FPS file alone.
    {"FpsFileBeside",
     [](const fs::path &d) {
         write_file(d / "p.xml", "<fps><item><test_input>1</test_input><test_output>1</test_output></item></fps>");
         write_file(d / "notes.xml", "<notes/>");
     },
     {"-o", "upload"}, "upload", 1,
     {"no case to copy: an FPS file is here: caseconv -o upload p.xml reads it; nothing written"},
     nullptr},
    // An .xml that is no FPS file in one FOLDER hides no zip of another.
    {"ZipBesideAfterAnXml",
     [](const fs::path &d) {
         fs::create_directories(d / "d");
         fs::create_directories(d / "e");
         write_file(d / "d" / "notes.xml", "<notes/>");
         write_test_zip(d / "e" / "a.zip", {{"1.in", "1"}, {"1.out", "1"}});
     },
     {"-o", "upload", "d", "e"}, "upload", 1,
     {"no case to copy: a zip is here: caseconv -o upload " + native("e/a.zip") +
      " reads it; nothing written"},
     nullptr},
    {"FpsFileNamedBeforeAZip",
     [](const fs::path &d) {
         write_test_zip(d / "z.zip", {{"1.in", "1"}, {"1.out", "1"}});
         write_file(d / "p.xml", "<fps><item/></fps>");
     },
     {"-o", "upload"}, "upload", 1,
     {"no case to copy: 2 zips and FPS files are here, a package each: caseconv -o upload-1 p.xml "
      "and caseconv -o upload-2 z.zip read them; nothing written"},
     nullptr},
    {"TwoFpsFilesBeside",
     [](const fs::path &d) {
         for (const char *name : {"a.xml", "b.xml"})
             write_file(d / name, "<fps><item/></fps>");
     },
     {"-o", "up"}, "up", 1,
     {"no case to copy: 2 FPS files are here, a problem each: caseconv -o up-1 a.xml and "
      "caseconv -o up-2 b.xml read them; nothing written"},
     nullptr},
    {"XmlBesideThatIsNoFpsFile",
     [](const fs::path &d) { write_file(d / "notes.xml", "<fps/>"); },
     {"-o", "upload"}, "upload", 1,
     {kNoCase + "; notes.xml is none of them: nothing written"},
     nullptr},
    // A zip is hinted by its name, never opened for it.
    {"ZipAndFpsFileBeside",
     [](const fs::path &d) {
         write_file(d / "a.zip", "PK");
         write_file(d / "p.xml", "<fps><item/></fps>");
     },
     {"-o", "upload"}, "upload", 1,
     {"no case to copy: 2 zips and FPS files are here, a package each: caseconv -o upload-1 a.zip "
      "and caseconv -o upload-2 p.xml read them; nothing written"},
     nullptr},
    // A tar beside is named by its name, as a zip is, never opened for it: this one is none.
    {"TarBeside",
     [](const fs::path &d) {
         write_file(d / "abc.tgz", "not gzip");
         write_file(d / "notes.txt", "");
     },
     {"-o", "upload"}, "upload", 1,
     {"no case to copy: a tar archive is here: caseconv -o upload abc.tgz reads it; nothing "
      "written"},
     nullptr},
    {"TarsAndAZipBeside",
     [](const fs::path &d) {
         write_file(d / "a.zip", "PK");
         write_file(d / "b.tar", "");
         write_file(d / "c.tar.gz", "");
     },
     {"-o", "upload"}, "upload", 1,
     {"no case to copy: 3 zips and tar archives are here, a package each: caseconv -o upload-1 "
      "a.zip, caseconv -o upload-2 b.tar and caseconv -o upload-3 c.tar.gz read them; nothing "
      "written"},
     nullptr},
    {"TarAndFpsFileBeside",
     [](const fs::path &d) {
         write_file(d / "b.tgz", "");
         write_file(d / "p.xml", "<fps><item/></fps>");
     },
     {"-o", "upload"}, "upload", 1,
     {"no case to copy: 2 archives and FPS files are here, a package each: caseconv -o upload-1 "
      "b.tgz and caseconv -o upload-2 p.xml read them; nothing written"},
     nullptr},
    // Each hinted command runs as pasted; two problems are never hinted into one upload.
    {"ZipsBesideNamedForTheShell",
     [](const fs::path &d) {
         write_test_zip(d / "guess-array-1$linux.zip", {{"1.in", "1"}, {"1.out", "1"}});
         write_test_zip(d / "2.search kth integer.zip", {{"1.in", "1"}, {"1.out", "1"}});
     },
     {"-o", "up-nf"}, "up-nf", 1,
#ifdef _WIN32
     {"no case to copy: 2 zips are here, a package each: caseconv -o up-nf-1 \"2.search kth "
      "integer.zip\" and caseconv -o up-nf-2 guess-array-1$linux.zip read them; nothing written"},
#else
     {"no case to copy: 2 zips are here, a package each: caseconv -o up-nf-1 '2.search kth "
      "integer.zip' and caseconv -o up-nf-2 'guess-array-1$linux.zip' read them; nothing "
      "written"},
#endif
     nullptr},
    {"FourZipsBesideAZipOut",
     [](const fs::path &d) {
         for (const char *name : {"a.zip", "b.zip", "c.zip", "d.zip"})
             write_test_zip(d / name, {{"1.in", "1"}, {"1.out", "1"}});
     },
     {"-o", "up.zip"}, "up.zip", 1,
     {"no case to copy: 4 zips are here, a package each: caseconv -o up-1.zip a.zip, caseconv -o "
      "up-2.zip b.zip, caseconv -o up-3.zip c.zip and 1 more read them; nothing written"},
     nullptr},
    // As the judge runs them: 10 before 2, group10 before group2.
    {"OrderText",
     [](const fs::path &d) {
         make_files(d, {"t/1.in", "t/1.ans", "t/2.in", "t/2.ans", "t/10.in", "t/10.ans",
                        "t/group2/1.in", "t/group2/1.ans", "t/group10/1.in", "t/group10/1.ans"});
     },
     {"-o", "upload", "--order", "text", "t"}, "upload", 0, {},
     [] {
         return upload({made("t/1.in", "t/1.ans"), made("t/10.in", "t/10.ans"),
                        made("t/2.in", "t/2.ans"), made("t/group10/1.in", "t/group10/1.ans"),
                        made("t/group2/1.in", "t/group2/1.ans")});
     }},
    {"OrderTextSideBySide",
     [](const fs::path &d) {
         for (const char *i : {"1", "2", "10"})
             make_files(d, {std::string("input/input") + i + ".txt",
                            std::string("output/output") + i + ".txt"});
     },
     {"-o", "upload", "--order=text"}, "upload", 0, {},
     [] {
         std::vector<Copied> c;
         for (const char *i : {"1", "10", "2"})
             c.push_back(made(std::string("input/input") + i + ".txt",
                              std::string("output/output") + i + ".txt"));
         return upload(c);
     }},
    // Polygon's tests go by their number, whatever the order asked.
    {"OrderTextPolygon",
     [](const fs::path &d) {
         write_file(d / "problem.xml", "<problem/>");
         make_files(d, polygon_tests(101));
     },
     {"-o", "upload", "--order", "text"}, "upload", 0, {},
     [] { return upload(polygon_upload(101)); }},
    {"UnpairedFiles",
     [](const fs::path &d) {
         make_case(d / "t", "1");
         write_file(d / "t" / "2.in", "lonely");
     },
     {"-o", "upload", "t"}, "upload", 1, {"t" + kSep + "2.in: no answer file 2.ans, 2.out or 2.sol: left out"},
     [] { return upload({from("t", "t", "1")}); }},
    {"NoCase", [](const fs::path &d) { make_files(d, {"tests/notes.txt", "tests/01", "tests/.hidden"}); },
     {"-o", "upload", "tests"}, "upload", 1,
     {kNoCase + "; " + native("tests/01") +
      " is none of them: nothing written"},
     nullptr},
    {"EmptyFolder", [](const fs::path &d) { fs::create_directory(d / "t"); },
     {"-o", "upload", "t"}, "upload", 1,
     {kNoCase + ": nothing written"},
     nullptr},
    {"MissingFolder", make_package, {"-o", "upload", "data" + kSep + "sample", "nowhere"}, "upload", 2,
     {"cannot enter nowhere: " + reason_no_folder()}, nullptr},
    {"OutOfSomeoneElse",
     [](const fs::path &d) {
         make_package(d);
         fs::create_directory(d / "upload");
         write_file(d / "upload" / "notes.txt", kNotOurs);
     },
     {"-o", "upload", "data" + kSep + "sample"}, "upload", 2,
     {"upload holds files that are not these cases: nothing copied; -o takes an empty folder, "
      "or one it made"},
     nullptr},
    {"OutOfOtherCases",
     [](const fs::path &d) {
         make_package(d);
         const fs::path out = d / "upload";
         fs::create_directory(out);
         write_file(out / ".1.in", kNotOurs);
         write_file(out / ".1.out", kNotOurs);
         write_file(out / ".caseconv-names",
                    "# caseconv names: number, input, answer" + kEol + "1\tx.in\tx.ans" + kEol);
     },
     {"-o", "upload", "data" + kSep + "sample"}, "upload", 2,
     {"upload holds the cases of other folders: nothing copied; remove upload, or name another "
      "OUT"},
     nullptr},
    // The same command again after the package changed: OUT becomes what a fresh run makes.
    {"RefreshAnswerFixed",
     [](const fs::path &d) {
         make_package(d);
         run_tool(d, "", {"-o", "upload", "data"});
         const fs::path fixed = d / "data" / "secret" / "group1" / "2.ans";
         const auto was = fs::last_write_time(fixed);
         write_file(fixed, "ANS group1/2");
         fs::last_write_time(fixed, was + std::chrono::seconds(2));
     },
     {"-o", "upload", "data"}, "upload", 0, {},
     [] {
         std::vector<Copied> c = sample() + groups();
         c[4].answer_text = "ANS group1/2";
         return upload(c);
     },
     {"copy " + native("data/secret/group1/2.ans") + " " + native("upload/.5.out"),
      "write .info: 11, 1000"},
     true},
    {"RefreshCaseAdded",
     [](const fs::path &d) {
         make_files(d, {"t/1.in", "t/1.ans", "t/2.in", "t/2.ans", "t/10.in", "t/10.ans"});
         run_tool(d, "", {"-o", "upload", "t"});
         make_files(d, {"t/3.in", "t/3.ans"});
     },
     {"-o", "upload", "t"}, "upload", 0, {},
     [] {
         return upload({made("t/1.in", "t/1.ans"), made("t/2.in", "t/2.ans"),
                        made("t/3.in", "t/3.ans"), made("t/10.in", "t/10.ans")});
     },
     {"write " + native("upload/.caseconv-names") + ": cases 1 to 4",
      "copy " + native("t/3.in") + " " + native("upload/.3.in"),
      "copy " + native("t/3.ans") + " " + native("upload/.3.out"),
      "copy " + native("t/10.in") + " " + native("upload/.4.in"),
      "copy " + native("t/10.ans") + " " + native("upload/.4.out"), "write .info: 4, 1000"},
     true},
    {"RefreshCaseRemoved",
     [](const fs::path &d) {
         make_files(d, {"t/1.in", "t/1.ans", "t/2.in", "t/2.ans", "t/10.in", "t/10.ans"});
         run_tool(d, "", {"-o", "upload", "t"});
         fs::remove(d / "t" / "2.in");
         fs::remove(d / "t" / "2.ans");
     },
     {"-o", "upload", "t"}, "upload", 0, {},
     [] { return upload({made("t/1.in", "t/1.ans"), made("t/10.in", "t/10.ans")}); },
     {"write " + native("upload/.caseconv-names") + ": cases 1 to 2",
      "copy " + native("t/10.in") + " " + native("upload/.2.in"),
      "copy " + native("t/10.ans") + " " + native("upload/.2.out"),
      "remove " + native("upload/.3.in"), "remove " + native("upload/.3.out"),
      "write .info: 2, 1000"},
     true},
    // Renumbered cases whose files have the very size and time of those they replace: a copy
    // is taken as up to date only where it came from the same file.
    {"RefreshFirstCaseRemoved",
     [](const fs::path &d) {
         make_files(d, {"t/1.in", "t/1.ans", "t/2.in", "t/2.ans", "t/3.in", "t/3.ans"});
         const auto when = fs::last_write_time(d / "t" / "1.in");
         for (const auto &f : fs::directory_iterator(d / "t"))
             fs::last_write_time(f.path(), when);
         run_tool(d, "", {"-o", "upload", "t"});
         fs::remove(d / "t" / "1.in");
         fs::remove(d / "t" / "1.ans");
     },
     {"-o", "upload", "t"}, "upload", 0, {},
     [] { return upload({made("t/2.in", "t/2.ans"), made("t/3.in", "t/3.ans")}); },
     {"write " + native("upload/.caseconv-names") + ": cases 1 to 2",
      "copy " + native("t/2.in") + " " + native("upload/.1.in"),
      "copy " + native("t/2.ans") + " " + native("upload/.1.out"),
      "copy " + native("t/3.in") + " " + native("upload/.2.in"),
      "copy " + native("t/3.ans") + " " + native("upload/.2.out"),
      "remove " + native("upload/.3.in"), "remove " + native("upload/.3.out"),
      "write .info: 2, 1000"},
     true},
    {"RefreshCopyChangedByHand",
     [](const fs::path &d) {
         make_files(d, {"t/1.in", "t/1.ans", "t/2.in", "t/2.ans"});
         run_tool(d, "", {"-o", "upload", "t"});
         write_file(d / "upload" / ".2.out", "edited in the upload");
     },
     {"-o", "upload", "t"}, "upload", 0, {},
     [] { return upload({made("t/1.in", "t/1.ans"), made("t/2.in", "t/2.ans")}); },
     {"copy " + native("t/2.ans") + " " + native("upload/.2.out"), "write .info: 2, 1000"},
     true},
    {"RefreshCopyRemovedByHand",
     [](const fs::path &d) {
         make_files(d, {"t/1.in", "t/1.ans", "t/2.in", "t/2.ans"});
         run_tool(d, "", {"-o", "upload", "t"});
         fs::remove(d / "upload" / ".2.out");
     },
     {"-o", "upload", "t"}, "upload", 0, {},
     [] { return upload({made("t/1.in", "t/1.ans"), made("t/2.in", "t/2.ans")}); },
     {"copy " + native("t/2.ans") + " " + native("upload/.2.out"), "write .info: 2, 1000"},
     true},
    {"RefreshInfoChangedByHand",
     [](const fs::path &d) {
         make_files(d, {"t/1.in", "t/1.ans", "t/2.in", "t/2.ans"});
         run_tool(d, "", {"-o", "upload", "t"});
         write_file(d / "upload" / ".info", "5" + kEol + "1000" + kEol);
     },
     {"-o", "upload", "t"}, "upload", 0, {},
     [] { return upload({made("t/1.in", "t/1.ans"), made("t/2.in", "t/2.ans")}); },
     {"write .info: 2, 1000"}, true},
    {"RefreshNothingChanged",
     [](const fs::path &d) {
         make_package(d);
         run_tool(d, "", {"-o", "upload", "data"});
     },
     {"-o", "upload", "data"}, "upload", 0, {}, [] { return upload(sample() + groups()); }, {},
     true},
    // The same folders, typed otherwise, or named from inside the package.
    {"RefreshTypedOtherwise",
     [](const fs::path &d) {
         make_files(d, {"t/1.in", "t/1.ans"});
         run_tool(d, "", {"-o", "upload", "t"});
     },
     {"-o", "upload", "." + kSep + "t" + kSep}, "upload", 0, {},
     [] { return upload({made("t/1.in", "t/1.ans")}); }, {}, true},
    {"RefreshFromInsideThePackage",
     [](const fs::path &d) {
         make_package(d);
         run_tool(d, "", {"-o", "upload", "data" + kSep + "sample"});
     },
     {"-o", ".." + kSep + "upload", "sample"}, "upload", 0, {},
     [] {
         return upload({from("sample", "sample", "1"), from("sample", "sample", "2")});
     },
     {"write " + native("../upload/.caseconv-names") + ": cases 1 to 2"}, true, "data"},
    // The same files, from the FOLDERs named another way: the names file alone is written.
    {"RefreshRootThenItsTwoFolders",
     [](const fs::path &d) {
         make_package(d);
         run_tool(d, "", {"-o", "upload"});
     },
     {"-o", "upload", "data" + kSep + "sample", "data" + kSep + "secret"}, "upload", 0, {},
     [] { return upload(sample() + groups()); },
     {"write " + native("upload/.caseconv-names") + ": cases 1 to 11"}, true},
    {"RefreshDataThenTheRoot",
     [](const fs::path &d) {
         make_package(d);
         run_tool(d, "", {"-o", "upload", "data"});
     },
     {"-o", "upload"}, "upload", 0, {}, [] { return upload(sample() + groups()); },
     {"write " + native("upload/.caseconv-names") + ": cases 1 to 11"}, true},
    // One case fewer from other FOLDERs is another upload.
    {"RefreshOfFewerCasesOfTheSameFiles",
     [](const fs::path &d) {
         make_files(d, {"t/1.in", "t/1.ans", "u/2.in", "u/2.ans"});
         run_tool(d, "", {"-o", "upload", "t", "u"});
     },
     {"-o", "upload", "t"}, "upload", 2,
     {"upload holds the cases of other folders: nothing copied; remove upload, or name another "
      "OUT"},
     nullptr},
    {"RefreshOfOtherFolders",
     [](const fs::path &d) {
         make_package(d);
         run_tool(d, "", {"-o", "upload", "data" + kSep + "sample"});
     },
     {"-o", "upload", "data" + kSep + "secret"}, "upload", 2,
     {"upload holds the cases of other folders: nothing copied; remove upload, or name another "
      "OUT"},
     nullptr},
    {"NamesInOtherScripts",
     [](const fs::path &d) {
         make_case(d / utf8_path("caf\xc3\xa9-tests"), "\xd1\x82\xd0\xb5\xd1\x81\xd1\x82 1");
         make_case(d / utf8_path("caf\xc3\xa9-tests"), "\xe6\xb5\x8b\xe8\xaf\x95 2");
     },
     {"-o", "\xe4\xb8\x8a\xe4\xbc\xa0", "caf\xc3\xa9-tests"}, "\xe4\xb8\x8a\xe4\xbc\xa0", 0, {},
     [] {
         return upload({from("caf\xc3\xa9-tests", "caf\xc3\xa9-tests",
                             "\xd1\x82\xd0\xb5\xd1\x81\xd1\x82 1"),
                        from("caf\xc3\xa9-tests", "caf\xc3\xa9-tests", "\xe6\xb5\x8b\xe8\xaf\x95 2")});
     }},
    // A folder named like a zip is read as a folder.
    {"FolderNamedLikeAZip", [](const fs::path &d) { make_case(d / "t.zip", "1"); },
     {"-o", "upload", "t.zip"}, "upload", 0, {}, [] { return upload({from("t.zip", "t.zip", "1")}); }},
    {"FolderTypedWithASeparatorAtTheEnd", [](const fs::path &d) { make_case(d / "t", "1"); },
     {"-o", "upload", "t" + kSep}, "upload", 0, {}, [] { return upload({from("t", "t", "1")}); }},
    {"FolderTypedFromTheCurrentOne", [](const fs::path &d) { make_case(d / "t", "1"); },
     {"-o", "upload", "." + kSep + "t" + kSep + kSep}, "upload", 0, {},
     [] { return upload({from("t", "t", "1")}); }},
    {"CurrentFolderTypedAsADot", [](const fs::path &d) { make_case(d / "t", "1"); },
     {"-o", "upload", "."}, "upload", 0, {}, [] { return upload({from("t", "t", "1")}); }},
    // An old copy of the cases, kept out of the way by its name.
    {"FolderOfADotNotWalked",
     [](const fs::path &d) {
         make_case(d / "t", "1");
         make_case(d / "t" / ".old", "1");
     },
     {"-o", "upload", "t"}, "upload", 0, {}, [] { return upload({from("t", "t", "1")}); }},
    // What a cut run leaves under temporary names goes: a copy not yet renamed, and a copy
    // whose rename was cut between giving it its dotted name and taking the old one away.
    {"TemporaryCopiesOfACutRun",
     [](const fs::path &d) {
         make_case(d / "t", "1");
         make_case(d / "t", "2");
         ASSERT_EQ(run_tool(d, "", {"-o", "upload", "t"}).status, 0);
         fs::remove(d / "upload" / ".2.out");
         write_file(d / "upload" / ".caseconv-copy.2.out", "ans t");
         fs::create_hard_link(d / "upload" / ".1.in", d / "upload" / ".caseconv-copy.1.in");
     },
     {"-o", "upload", "t"}, "upload", 0, {},
     [] { return upload({from("t", "t", "1"), from("t", "t", "2")}); }},
    // A package with secret data and no samples is read all the same.
    {"KattisSecretAlone",
     [](const fs::path &d) {
         make_package(d);
         fs::remove_all(d / "data" / "sample");
     },
     {"-o", "upload"}, "upload", 0, {}, [] { return upload(groups()); }},
    // A folder named data deep inside what is given is a package's too: its validators' data
    // is passed over.
    {"ValidatorDataBelowAFolderNamedData",
     [](const fs::path &d) {
         make_files(d, {"contest/A/data/secret/1.in", "contest/A/data/secret/1.ans",
                        "contest/A/data/invalid_output/w.in", "contest/A/data/invalid_output/w.ans"});
     },
     {"-o", "upload", "contest"}, "upload", 0, {},
     [] { return upload({made("contest/A/data/secret/1.in", "contest/A/data/secret/1.ans")}); }},
    // Names of a dot are no case, on either side; "input" is made "output" wherever it lies.
    {"SideBySideNames",
     [](const fs::path &d) {
         make_files(d, {"input/.gitkeep", "input/sample_input_1.txt", "output/sample_output_1.txt",
                        "input/.hidden.txt", "output/.hidden.txt"});
     },
     {"-o", "upload"}, "upload", 0, {},
     [] { return upload({made("input/sample_input_1.txt", "output/sample_output_1.txt")}); }},
    // Bytes compare as unsigned: an ASCII name before one in another script.
    {"OrderTextBytesUnsigned",
     [](const fs::path &d) { make_files(d, {"t/\xc3\xa9.in", "t/\xc3\xa9.ans", "t/z.in", "t/z.ans"}); },
     {"-o", "upload", "--order", "text", "t"}, "upload", 0, {},
     [] { return upload({made("t/z.in", "t/z.ans"), made("t/\xc3\xa9.in", "t/\xc3\xa9.ans")}); }},
    // Run from another folder, the same command again copies nothing.
    {"RefreshFromAnotherFolder",
     [](const fs::path &d) {
         make_files(d, {"t/1.in", "t/1.ans", "t/2.in", "t/2.ans"});
         fs::create_directory(d / "w");
         run_tool(d / "w", "", {"-o", ".." + kSep + "upload", ".." + kSep + "t"});
     },
     {"-o", ".." + kSep + "upload", ".." + kSep + "t"}, "upload", 0, {},
     [] {
         return upload({{native("../t/1.in"), native("../t/1.ans"), "t/1.in", "t/1.ans"},
                        {native("../t/2.in"), native("../t/2.ans"), "t/2.in", "t/2.ans"}});
     },
     {}, true, "w"},
    // From above the package, OUT and the FOLDER typed from there: only the names file, which
    // shows the paths as typed, is written again.
    {"RefreshFromAboveThePackage",
     [](const fs::path &d) {
         make_files(d, {"p/t/1.in", "p/t/1.ans", "p/t/2.in", "p/t/2.ans"});
         run_tool(d / "p", "", {"-o", "upload"});
     },
     {"-o", "p" + kSep + "upload", "p"}, "p" + kSep + "upload", 0, {},
     [] {
         return upload({{native("p/t/1.in"), native("p/t/1.ans"), "p/t/1.in", "p/t/1.ans"},
                        {native("p/t/2.in"), native("p/t/2.ans"), "p/t/2.in", "p/t/2.ans"}});
     },
     {"write " + native("p/upload/.caseconv-names") + ": cases 1 to 2"}, true},
    // The copies of cases that are gone go in the order of their numbers.
    {"RefreshRemovesInNumberOrder",
     [](const fs::path &d) {
         for (int i = 1; i <= 11; ++i)
             make_case(d / "t", std::to_string(i));
         run_tool(d, "", {"-o", "upload", "t"});
         for (int i = 2; i <= 11; ++i) {
             fs::remove(d / "t" / (std::to_string(i) + ".in"));
             fs::remove(d / "t" / (std::to_string(i) + ".ans"));
         }
     },
     {"-o", "upload", "t"}, "upload", 0, {}, [] { return upload({from("t", "t", "1")}); },
     [] {
         std::vector<std::string> lines = {"write " + native("upload/.caseconv-names") +
                                           ": cases 1 to 1"};
         for (int i = 2; i <= 11; ++i)
             for (const char *ext : {".in", ".out"})
                 lines.push_back("remove " + native("upload/") + dotted_name(i, ext));
         lines.push_back("write .info: 1, 1000");
         return lines;
     }(),
     true},
    // Someone's file among an upload's is found wherever the folder lists it.
    {"RefreshWithAStrayFile",
     [](const fs::path &d) {
         for (int i = 1; i <= 10; ++i)
             make_case(d / "t", std::to_string(i));
         run_tool(d, "", {"-o", "upload", "t"});
         write_file(d / "upload" / "notes.txt", kNotOurs);
     },
     {"-o", "upload", "t"}, "upload", 2,
     {"upload holds files that are not these cases: nothing copied; -o takes an empty folder, "
      "or one it made"},
     nullptr},
    // A zip OUT whose folder is not there is refused by the dry run as by the run. Windows
    // tells a missing folder on the way from a missing file, as the old zip is looked for.
    {"ZipOutWithoutItsParent", [](const fs::path &d) { make_case(d / "t", "1"); },
     {"-o", "no" + kSep + "up.zip", "t"}, "no" + kSep + "up.zip", 2,
#ifdef _WIN32
     {"cannot replace no" + kSep + "up.zip: " + reason_no_parent() + ": nothing written"},
#else
     {"cannot write no" + kSep + "up.zip: " + reason_no_folder() + ": nothing written"},
#endif
     nullptr},
    // Beside someone else's zip, what the package leaves out is not told: the refusal comes
    // alone.
    {"ZipOutOfSomeoneElseBesideALeftOutFile",
     [](const fs::path &d) {
         make_case(d / "t", "1");
         write_file(d / "t" / "2.in", "lonely");
         write_test_zip(d / "up.zip", {{"notes.txt", kNotOurs}});
     },
     {"-o", "up.zip", "t"}, "up.zip", 2,
     {"up.zip holds files that are not an upload's: nothing written; -o replaces only a zip it "
      "made"},
     nullptr},
    // .info is written anew and renamed into place, never through another name of its file.
    {"RefreshInfoLinkedOutside",
     [](const fs::path &d) {
         make_files(d, {"t/1.in", "t/1.ans", "kept.txt"});
         run_tool(d, "", {"-o", "upload", "t"});
         fs::remove(d / "upload" / ".info");
         fs::create_hard_link(d / "kept.txt", d / "upload" / ".info");
     },
     {"-o", "upload", "t"}, "upload", 0, {}, [] { return upload({made("t/1.in", "t/1.ans")}); },
     {"write .info: 1, 1000"}, true},
    // A number in the names file sizes nothing: a forged line is passed over.
    {"RefreshNamesFileWithAForgedNumber",
     [](const fs::path &d) {
         make_files(d, {"t/1.in", "t/1.ans"});
         run_tool(d, "", {"-o", "upload", "t"});
         const fs::path names = d / "upload" / ".caseconv-names";
         write_file(names, read_file(names) + "2147483647\ta.in\ta.ans" + kEol);
     },
     {"-o", "upload", "t"}, "upload", 0, {}, [] { return upload({made("t/1.in", "t/1.ans")}); },
     {"write " + native("upload/.caseconv-names") + ": cases 1 to 1"}, true},
    // The dry run refuses what the run refuses, with the same line.
    {"OutWithoutItsParent", [](const fs::path &d) { make_case(d / "t", "1"); },
     {"-o", "no" + kSep + "upload", "t"}, "no" + kSep + "upload", 2,
     {"cannot make no" + kSep + "upload: " + reason_no_parent()}, nullptr},
    {"OutIsAFile",
     [](const fs::path &d) {
         make_case(d / "t", "1");
         write_file(d / "upload", kNotOurs);
     },
     {"-o", "upload", "t"}, "upload", 2, {"cannot make upload: not a folder"}, nullptr},
#ifndef _WIN32
    // Nothing is written through a link, wherever it leads.
    {"OutIsALinkToAnEmptyFolder",
     [](const fs::path &d) {
         make_case(d / "t", "1");
         fs::create_directory(d / "elsewhere");
         fs::create_directory_symlink("elsewhere", d / "upload");
     },
     {"-o", "upload", "t"}, "upload", 2, {"cannot make upload: not a folder"}, nullptr},
    // No name reaches the names file, nor a message, with a control character in it.
    {"ControlCharactersInNames",
     [](const fs::path &d) {
         // exFAT takes no control character in a name (exfat-fuse says ENOENT).
         std::error_code refused;
         fs::create_directories(d / "t" / "a\x1b[2Kb", refused);
         if (refused)
             throw fs::filesystem_error("a name with a control character", d,
                                        std::make_error_code(std::errc::operation_not_supported));
         make_files(d, {"t/ok/1.in", "t/ok/1.ans", "t/a\x1b[2Kb/1.in", "t/a\x1b[2Kb/1.ans",
                        "t/x\ny/2.in", "t/x\ny/2.ans", "t/ok/e\x1b.in", "t/ok/e\x1b.ans",
                        "t/d\x7f/3.in", "t/d\x7f/3.ans"});
     },
     {"-o", "upload", "t"}, "upload", 1,
     {"t/a?[2Kb/1.in: its path holds a control character: case left out",
      "t/d?/3.in: its path holds a control character: case left out",
      "t/ok/e?.in: its path holds a control character: case left out",
      "t/x?y/2.in: its path holds a control character: case left out"},
     [] { return upload({made("t/ok/1.in", "t/ok/1.ans")}); }},
    // A case whose answer leads outside the folders given is left out whole.
    {"AnswerLeadsOutside",
     [](const fs::path &d) {
         make_case(d / "data" / "secret", "1");
         write_file(d / "data" / "secret" / "x.in", "input");
         write_file(d / "elsewhere.ans", "private");
         fs::create_symlink("../../elsewhere.ans", d / "data" / "secret" / "x.ans");
         (void)fs::status(d / "data" / "secret" / "x.ans");
     },
     {"-o", "upload", "data/secret"}, "upload", 1,
     {"data/secret/x.ans: leads outside the folders given: case left out"},
     [] { return upload({from("data/secret", "secret", "1")}); }},
    // An answer that is a link is known as one among the links of its own folder.
    {"SideBySideAnswerIsALink",
     [](const fs::path &d) {
         make_files(d, {"t/input/a.txt", "t/input/b.txt", "t/output/b.txt", "outside.txt"});
         fs::create_symlink("../../outside.txt", d / "t" / "output" / "a.txt");
         (void)fs::status(d / "t" / "output" / "a.txt");
     },
     {"-o", "upload", "t"}, "upload", 1,
     {"t/output/a.txt: leads outside the folders given: case left out"},
     [] { return upload({made("t/input/b.txt", "t/output/b.txt")}); }},
    // A folder whose name begins with the given one's is not inside it.
    {"LinkIntoAFolderOfALongerName",
     [](const fs::path &d) {
         make_case(d / "data" / "s", "1");
         make_case(d / "data" / "s2", "key");
         fs::create_symlink("../s2/key.in", d / "data" / "s" / "k.in");
         fs::create_symlink("../s2/key.ans", d / "data" / "s" / "k.ans");
         (void)fs::status(d / "data" / "s" / "k.in");
     },
     {"-o", "upload", "data/s"}, "upload", 1,
     {"data/s/k.in: leads outside the folders given: case left out"},
     [] { return upload({from("data/s", "s", "1")}); }},
    // OUT inside the package: a link into it is left out before OUT holds what it names, and
    // after, when it leads to OUT's own copy; so is one through a link to OUT, or through
    // another link into it.
    {"LinksIntoOut",
     [](const fs::path &d) {
         make_case(d / "t", "1");
         make_case(d / "t", "2");
         fs::create_directory(d / "up");
         fs::create_symlink("../up/.1.in", d / "t" / "h.in");
         write_file(d / "t" / "h.ans", "answer");
         fs::create_symlink("up", d / "v");
         fs::create_symlink("../v/.2.in", d / "t" / "k.in");
         write_file(d / "t" / "k.ans", "answer");
         fs::create_symlink("h.in", d / "t" / "m.in");
         write_file(d / "t" / "m.ans", "answer");
         fs::create_symlink("../up", d / "t" / "o.in");
         write_file(d / "t" / "o.ans", "answer");
         // sshfs refuses to read some links (EPERM), which cannot_hold tells.
         for (const char *link : {"h.in", "k.in", "m.in", "o.in"})
             (void)fs::read_symlink(d / "t" / link);
     },
     {"-o", "up", "."}, "up", 1,
     {"t/h.in: leads into OUT: case left out", "t/k.in: leads into OUT: case left out",
      "t/m.in: leads into OUT: case left out", "t/o.in: leads into OUT: case left out"},
     [] { return upload({from("t", "t", "1"), from("t", "t", "2")}); }},
    // A secret case that links to the sample is copied when the sample is given too; one that
    // leads out of the folders given is left out.
    {"LinksInsideAndOutside",
     [](const fs::path &d) {
         make_case(d / "data" / "sample", "1");
         make_case(d / "data" / "secret", "2");
         fs::create_symlink("../sample/1.in", d / "data" / "secret" / "s1.in");
         fs::create_symlink("../sample/1.ans", d / "data" / "secret" / "s1.ans");
         write_file(d / "elsewhere.in", "private");
         fs::create_symlink("../../elsewhere.in", d / "data" / "secret" / "x.in");
         write_file(d / "data" / "secret" / "x.ans", "answer");
         // sshfs refuses to follow some links (EPERM), which cannot_hold tells.
         (void)fs::status(d / "data" / "secret" / "x.in");
         (void)fs::status(d / "data" / "secret" / "s1.in");
     },
     {"-o", "upload", "data/sample", "data/secret"}, "upload", 1,
     {"data/secret/x.in: leads outside the folders given: case left out"},
     [] {
         Copied link = from("data/secret", "sample", "1");
         link.input = "data/secret/s1.in";
         link.answer = "data/secret/s1.ans";
         return upload({from("data/sample", "sample", "1"), from("data/secret", "secret", "2"),
                        link});
     }},
#endif
};

INSTANTIATE_TEST_SUITE_P(Kinds, Packages, ::testing::ValuesIn(kPackages),
                         [](const auto &row) { return std::string(row.param.name); });

// An OUT.zip that is there already: replaced where it is an upload this tool made, refused
// otherwise, with one line, status 2 and the file as it was.
struct ZipOut {
    const char *name;
    std::function<void(const fs::path &dir)> before; // after the cases t/1 and t/2, and a run
    int status;
    std::string message;
    bool replaced; // the zip holds the cases as they are now; otherwise it is as it was
};

void PrintTo(const ZipOut &row, std::ostream *os)
{
    *os << row.name;
}

class ZipOuts : public ::testing::TestWithParam<ZipOut> {};

TEST_P(ZipOuts, AreReplacedOnlyWhereTheToolMadeThem)
{
    const ZipOut &row = GetParam();
    TempDir dir;
    const fs::path zip = dir.path() / "up.zip";
    make_case(dir.path() / "t", "1");
    make_case(dir.path() / "t", "2");
    ASSERT_EQ(run_tool(dir.path(), "", {"-o", "up.zip", "t"}).status, 0);
    if (const std::string why = cannot_make([&] { row.before(dir.path()); }); !why.empty())
        GTEST_SKIP() << "this file system cannot hold the folder: " << why;
    const std::string was = fs::is_regular_file(zip) ? read_file(zip) : "";
    auto others = tree(dir.path(), zip);
    // A run that replaces the zip removes what a cut one left.
    if (row.replaced)
        others.erase(".up.zip.caseconv-temp");

    const ToolRun dry = run_tool(dir.path(), "", {"-n", "-o", "up.zip", "t"});
    const ToolRun run = run_tool(dir.path(), "", {"-o", "up.zip", "t"});
    EXPECT_EQ(run.status, row.status);
    EXPECT_EQ(run.err, row.message.empty() ? "" : line(row.message));
    // A case that cannot be read is found only by reading it, which a dry run does not.
    if (row.status != 1) {
        EXPECT_EQ(dry.status, run.status);
        EXPECT_EQ(dry.err, run.err);
    }
    std::vector<std::pair<std::string, std::string>> now;
    for (const fs::directory_entry &e : fs::directory_iterator(dir.path() / "t")) {
        if (e.path().extension() == ".in") {
            fs::path answer = e.path();
            answer.replace_extension(".ans");
            now.emplace_back(e.path().stem().string(), read_file(e.path()) + "|" + read_file(answer));
        }
    }
    std::sort(now.begin(), now.end(), [](const auto &a, const auto &b) {
        return std::stoi(a.first) < std::stoi(b.first);
    });
    if (row.replaced) {
        std::vector<std::pair<std::string, std::string>> expected;
        for (std::size_t i = 0; i < now.size(); ++i) {
            const std::string &both = now[i].second;
            const int n = static_cast<int>(i) + 1;
            expected.emplace_back(dotted_name(n, ".in"), both.substr(0, both.find('|')));
            expected.emplace_back(dotted_name(n, ".out"), both.substr(both.find('|') + 1));
        }
        expected.emplace_back(".info", std::to_string(now.size()) + "\r\n1000\r\n");
        EXPECT_EQ(read_zip(zip), expected);
    } else if (fs::is_regular_file(zip)) {
        EXPECT_EQ(read_file(zip), was) << "the zip changed";
    }
    // Nothing but the zip changed, and no temporary file is left beside it.
    const auto after = tree(dir.path(), zip);
    EXPECT_EQ(after, others);
}

// A zip of empty entries named `names`, as another tool could have made it.
void write_zip_of(const fs::path &zip, const std::vector<std::string> &names)
{
    std::vector<RawEntry> entries;
    for (const std::string &n : names)
        entries.push_back({n, ""});
    write_raw_zip(zip, entries);
}

const std::vector<ZipOut> kZipOuts = {
    {"OwnAfterAnAnswerChanged",
     [](const fs::path &d) { write_file(d / "t" / "2.ans", "fixed"); }, 0, "", true},
    {"OwnAfterACaseAdded", [](const fs::path &d) { make_case(d / "t", "15"); }, 0, "", true},
    {"OwnAfterACaseRemoved",
     [](const fs::path &d) {
         fs::remove(d / "t" / "1.in");
         fs::remove(d / "t" / "1.ans");
     },
     0, "", true},
    {"OwnWithACutRunsTemporaryFile",
     [](const fs::path &d) { write_file(d / ".up.zip.caseconv-temp", "half a zip"); }, 0, "",
     true},
    {"OfAnUploadsEntriesAlone",
     [](const fs::path &d) { write_zip_of(d / "up.zip", {".1.in", ".1.out", ".info"}); }, 0, "",
     true},
    {"WithAnotherEntry",
     [](const fs::path &d) { write_zip_of(d / "up.zip", {".1.in", ".1.out", "notes.txt"}); }, 2,
     "up.zip holds files that are not an upload's: nothing written; -o replaces only a zip it "
     "made",
     false},
    {"WithAFolder",
     [](const fs::path &d) { write_zip_of(d / "up.zip", {".1.in", ".1.out", "sub/"}); }, 2,
     "up.zip holds files that are not an upload's: nothing written; -o replaces only a zip it "
     "made",
     false},
    {"WithADotFile",
     [](const fs::path &d) { write_zip_of(d / "up.zip", {".1.in", ".1.out", ".env"}); }, 2,
     "up.zip holds files that are not an upload's: nothing written; -o replaces only a zip it "
     "made",
     false},
#ifndef _WIN32
    // Never replaced by a file, nor written through.
    {"ALink",
     [](const fs::path &d) {
         fs::rename(d / "up.zip", d / "real.zip");
         fs::create_symlink("real.zip", d / "up.zip");
     },
     2, "cannot replace up.zip: not a regular file: nothing written", false},
#endif
    {"NoZip", [](const fs::path &d) { write_file(d / "up.zip", "PK but no zip"); }, 2,
     "cannot replace up.zip: not a zip file, or a damaged one: nothing written", false},
    {"Truncated",
     [](const fs::path &d) {
         const std::string bytes = read_file(d / "up.zip");
         write_file(d / "up.zip", bytes.substr(0, bytes.size() - 10));
     },
     2, "cannot replace up.zip: not a zip file, or a damaged one: nothing written", false},
    // A case that cannot be read, found by the walk: its link leads to a folder.
    {"OwnWhenACaseCannotBeRead",
     [](const fs::path &d) {
         fs::create_directory(d / "t" / "sub");
         fs::create_directory_symlink("sub", d / "t" / "3.in");
         write_file(d / "t" / "3.ans", "3");
     },
     1, "copy t" + kSep + "3.in up.zip" + kSep + ".3.in: not a regular file: nothing written", false},
    {"AFolder",
     [](const fs::path &d) {
         fs::remove(d / "up.zip");
         fs::create_directory(d / "up.zip");
     },
     2, "cannot replace up.zip: not a regular file: nothing written", false},
};

INSTANTIATE_TEST_SUITE_P(Kinds, ZipOuts, ::testing::ValuesIn(kZipOuts),
                         [](const auto &row) { return std::string(row.param.name); });

// Each entry has its file's modification time, in UTC to two seconds, whatever the clock says
// and wherever the zip is made: the same cases give the same bytes. .info has the newest. A
// time before 1980, which MS-DOS cannot hold, is its first.
// The same command again with nothing changed leaves the zip as it is, to its time, and says
// nothing; an answer fixed to the same size, with another time (here an older one, so that
// the newest, .info's, stays), makes it afresh, as a fresh run makes it.
TEST(ZipOut, LeftAsItIsWhereNothingChanged)
{
    TempDir dir;
    make_case(dir.path() / "t", "1");
    make_case(dir.path() / "t", "2");
    const fs::path zip = dir.path() / "up.zip";
    ASSERT_EQ(run_tool(dir.path(), "", {"-o", "up.zip", "t"}).status, 0);
    const auto long_ago = fs::last_write_time(zip) - std::chrono::hours(24 * 365);
    fs::last_write_time(zip, long_ago);
    const std::string was = read_file(zip);
    for (const char *mode : {"-n", "-v"}) {
        const ToolRun again = run_tool(dir.path(), "", {mode, "-o", "up.zip", "t"});
        EXPECT_EQ(again.status, 0);
        EXPECT_EQ(again.err, "");
        EXPECT_EQ(again.out, "") << mode;
        EXPECT_EQ(read_file(zip), was);
        EXPECT_EQ(fs::last_write_time(zip), long_ago) << "the zip was written again";
    }
    EXPECT_FALSE(fs::exists(dir.path() / ".up.zip.caseconv-temp"));

    const fs::path fixed = dir.path() / "t" / "2.ans";
    const std::string answer = read_file(fixed);
    write_file(fixed, std::string(answer.size(), 'x'));
    fs::last_write_time(fixed, fs::last_write_time(fixed) - std::chrono::hours(24));
    const ToolRun changed = run_tool(dir.path(), "", {"-o", "up.zip", "t"});
    EXPECT_EQ(changed.status, 0);
    ASSERT_EQ(run_tool(dir.path(), "", {"-o", "fresh.zip", "t"}).status, 0);
    EXPECT_EQ(read_file(zip), read_file(dir.path() / "fresh.zip"));
    EXPECT_NE(read_file(zip), was);
}

// A zip OUT refreshed after a change: the entries whose data is new are listed, the rest
// carried over as stored, and the zip is byte for byte what a fresh run makes.
struct ZipOutRefresh {
    const char *name;
    std::function<void(const fs::path &dir)> change; // after the cases t/1, t/2, t/10 and a run
    std::vector<std::string> listed;                 // as -v lists them, paths with '/'
};

void PrintTo(const ZipOutRefresh &row, std::ostream *os)
{
    *os << row.name;
}

class ZipOutRefreshes : public ::testing::TestWithParam<ZipOutRefresh> {};

TEST_P(ZipOutRefreshes, CopyOnlyWhatChanged)
{
    const ZipOutRefresh &row = GetParam();
    TempDir dir;
    for (const char *base : {"1", "2", "10"})
        make_case(dir.path() / "t", base);
    ASSERT_EQ(run_tool(dir.path(), "", {"-o", "up.zip", "t"}).status, 0);
    row.change(dir.path());
    std::string listed;
    for (const std::string &l : row.listed)
        listed += native(l) + kEol;
    const ToolRun dry = run_tool(dir.path(), "", {"-n", "-o", "up.zip", "t"});
    const ToolRun run = run_tool(dir.path(), "", {"-v", "-o", "up.zip", "t"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, listed);
    EXPECT_EQ(dry.out, run.out) << "the dry run foresaw other copies";
    ASSERT_EQ(run_tool(dir.path(), "", {"-o", "fresh.zip", "t"}).status, 0);
    EXPECT_EQ(read_file(dir.path() / "up.zip"), read_file(dir.path() / "fresh.zip"));
}

// Another file of the same size, an older time than any.
void replace_keeping_size(const fs::path &file)
{
    const std::string was = read_file(file);
    write_file(file, std::string(was.size(), 'x'));
    fs::last_write_time(file, fs::last_write_time(file) - std::chrono::hours(24));
}

const std::vector<ZipOutRefresh> kZipOutRefreshes = {
    {"NothingChanged", [](const fs::path &) {}, {}},
    {"AnswerFixedToTheSameSize",
     [](const fs::path &d) { replace_keeping_size(d / "t" / "2.ans"); },
     {"copy t/2.ans up.zip/.2.out", "write up.zip/.info: 3, 1000"}},
    {"CaseAddedInTheMiddle",
     [](const fs::path &d) { make_case(d / "t", "5"); },
     {"copy t/5.in up.zip/.3.in", "copy t/5.ans up.zip/.3.out", "copy t/10.in up.zip/.4.in",
      "copy t/10.ans up.zip/.4.out", "write up.zip/.info: 4, 1000"}},
    // Case 2 takes case 1's number: the same size, the same time, other bytes.
    {"CaseRemoved",
     [](const fs::path &d) {
         fs::remove(d / "t" / "1.in");
         fs::remove(d / "t" / "1.ans");
     },
     {"copy t/2.in up.zip/.1.in", "copy t/2.ans up.zip/.1.out", "copy t/10.in up.zip/.2.in",
      "copy t/10.ans up.zip/.2.out", "write up.zip/.info: 2, 1000"}},
    // A byte of .1.in's stored data changed in the zip, and an answer: the entry fails its CRC
    // and is made again with the answer's.
    {"EntryChangedByHand",
     [](const fs::path &d) {
         std::string bytes = read_file(d / "up.zip");
         bytes[30 + std::string(".1.in").size() + 1] ^= 0x01;
         write_file(d / "up.zip", bytes);
         replace_keeping_size(d / "t" / "2.ans");
     },
     {"copy t/1.in up.zip/.1.in", "copy t/2.ans up.zip/.2.out", "write up.zip/.info: 3, 1000"}},
    // Entries stored, with their sources' sizes and times: none is carried over as if deflated.
    {"ZipRewrittenStored",
     [](const fs::path &d) {
         std::vector<TestEntry> entries;
         for (const auto &[name, bytes] : read_zip(d / "up.zip"))
             entries.push_back({name, bytes, 0, true});
         write_test_zip(d / "up.zip", entries);
         // The entries' time, 2025-01-01 00:00, given to the sources.
         const auto time = fs::file_time_type::clock::from_sys(
             std::chrono::sys_seconds{std::chrono::sys_days{std::chrono::year{2025} / 1 / 1}});
         for (const auto &file : fs::directory_iterator(d / "t"))
             fs::last_write_time(file.path(), time);
     },
     {"copy t/1.in up.zip/.1.in", "copy t/1.ans up.zip/.1.out", "copy t/2.in up.zip/.2.in",
      "copy t/2.ans up.zip/.2.out", "copy t/10.in up.zip/.3.in", "copy t/10.ans up.zip/.3.out",
      "write up.zip/.info: 3, 1000"}},
    // A source read in more than one piece is found unchanged all the same.
    {"LargeSourceUnchanged",
     [](const fs::path &d) {
         write_file(d / "t" / "1.in", std::string(100000, '1'));
         ASSERT_EQ(run_tool(d, "", {"-o", "up.zip", "t"}).status, 0);
         replace_keeping_size(d / "t" / "2.ans");
     },
     {"copy t/2.ans up.zip/.2.out", "write up.zip/.info: 3, 1000"}},
    // The zip made again by another tool with .1.in changed: nothing of it is the sources'.
    {"ZipRewrittenByHand",
     [](const fs::path &d) {
         std::vector<TestEntry> entries;
         for (const auto &[name, bytes] : read_zip(d / "up.zip"))
             entries.push_back({name, name == ".1.in" ? "by hand" : bytes});
         write_test_zip(d / "up.zip", entries);
     },
     {"copy t/1.in up.zip/.1.in", "copy t/1.ans up.zip/.1.out", "copy t/2.in up.zip/.2.in",
      "copy t/2.ans up.zip/.2.out", "copy t/10.in up.zip/.3.in", "copy t/10.ans up.zip/.3.out",
      "write up.zip/.info: 3, 1000"}},
};

INSTANTIATE_TEST_SUITE_P(Kinds, ZipOutRefreshes, ::testing::ValuesIn(kZipOutRefreshes),
                         [](const auto &info) { return std::string(info.param.name); });

// The entries are deflated on every core the tool may use and written in order: the zip is
// the same on one core as on all, fresh or refreshed, with cases small and large (16 MiB is
// the most held whole; more is deflated as it is read).
TEST(ZipOut, TheSameOnOneCoreAsOnAll)
{
    TempDir dir;
    std::vector<std::pair<std::string, std::string>> expected;
    const auto add = [&](int i, const std::string &in, const std::string &ans) {
        write_file(dir.path() / "t" / (std::to_string(i) + ".in"), in);
        write_file(dir.path() / "t" / (std::to_string(i) + ".ans"), ans);
        expected.emplace_back(dotted_name(i, ".in"), in);
        expected.emplace_back(dotted_name(i, ".out"), ans);
    };
    fs::create_directory(dir.path() / "t");
    std::string numbers;
    for (int i = 1; i <= 40; ++i) {
        numbers += std::to_string(i * 7919 % 100003) + (i % 5 == 0 ? "\n" : " ");
        add(i, std::string(static_cast<std::size_t>(i) * 3000, 'a') + numbers, answer_of(i));
    }
    std::string large;
    while (large.size() < (16u << 20))
        large += numbers;
    add(41, large.substr(0, 16u << 20), large.substr(0, (16u << 20) + 1));
    expected.emplace_back(".info", "41\r\n1000\r\n");

    const auto made = [&](const char *zip, bool one_core) {
        const std::vector<std::string> args = {"-o", zip, "t"};
        const ToolRun run = one_core ? run_tool_on_one_core(dir.path(), "", args)
                                     : run_tool(dir.path(), "", args);
        EXPECT_EQ(run.status, 0) << run.err;
        return read_file(dir.path() / zip);
    };
    const std::string all = made("all.zip", false);
    EXPECT_TRUE(all == made("one.zip", true)) << "one core made another zip";
    EXPECT_EQ(read_zip(dir.path() / "all.zip"), expected);

    replace_keeping_size(dir.path() / "t" / "20.ans");
    made("one.zip", true);
    fs::remove(dir.path() / "all.zip");
    EXPECT_TRUE(made("all.zip", false) == read_file(dir.path() / "one.zip"))
        << "the zip refreshed on one core is not the one made fresh on all";
}

TEST(ZipOut, EntriesHaveTheirFilesTimes)
{
    using namespace std::chrono;
    const sys_days day = year(2020) / January / 2;
    const sys_seconds late = day + hours(23) + minutes(59) + seconds(58);
    const sys_seconds later = sys_days(year(2021) / May / 6) + hours(7) + minutes(8) + seconds(10);
    const sys_seconds old = sys_days(year(1970) / January / 1) + seconds(1);
    struct Row {
        sys_seconds in, ans;
        std::string in_shown, out_shown, info_shown;
    };
    const std::vector<Row> rows = {
        {day + hours(3) + minutes(4) + seconds(7), late, "2020-01-02 03:04:06",
         "2020-01-02 23:59:58", "2020-01-02 23:59:58"},
        {later, late, "2021-05-06 07:08:10", "2020-01-02 23:59:58", "2021-05-06 07:08:10"},
        {old, sys_days(year(1975) / March / 1), "1980-01-01 00:00:00", "1980-01-01 00:00:00",
         "1980-01-01 00:00:00"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.in_shown);
        TempDir dir;
        make_case(dir.path() / "t", "1");
        const auto at = [&](const char *name, sys_seconds when) {
            fs::last_write_time(dir.path() / "t" / name, file_clock::from_sys(when));
        };
        at("1.in", row.in);
        at("1.ans", row.ans);
        ASSERT_EQ(run_tool(dir.path(), "", {"-o", "up.zip", "t"}).status, 0);
        const std::vector<std::pair<std::string, std::string>> expected = {
            {".1.in", row.in_shown}, {".1.out", row.out_shown}, {".info", row.info_shown}};
        EXPECT_EQ(zip_times(dir.path() / "up.zip"), expected);
    }
}

// A zip read as FOLDER gives each entry of the upload the time its own entry has.
TEST(ZipOut, EntriesKeepTheTimesOfAZipGiven)
{
    TempDir dir;
    const unsigned long june = 0x58CF645C; // 2024-06-15 12:34:56
    write_test_zip(dir.path() / "pkg.zip",
                   {{"1.in", "a", 0, false, 0, june}, {"1.ans", "b", 0, false, 0, 0x5a210000}});
    ASSERT_EQ(run_tool(dir.path(), "", {"-o", "up.zip", "pkg.zip"}).status, 0);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {".1.in", "2024-06-15 12:34:56"}, {".1.out", "2025-01-01 00:00:00"}, {".info", "2025-01-01 00:00:00"}};
    EXPECT_EQ(zip_times(dir.path() / "up.zip"), expected);
}

// --help lists what -o reads as the message of a folder with no case does: from one table,
// in the column of the options' words and within 80 columns.
// One run at a time on an OUT: a second is refused while the first holds it, and no lock file
// is left once it is done.
TEST(OutputLock, ASecondRunOnOneOutIsRefused)
{
    for (const std::string out : {"up", "up.zip"}) {
        SCOPED_TRACE(out);
        TempDir dir;
        make_case(dir.path() / "t", "1");
        {
            OutLock held;
            ASSERT_EQ(held.take(utf8_name(dir.path() / out)), nullptr);
            const ToolRun run = run_tool(dir.path(), "", {"-o", out, "t"});
            EXPECT_EQ(run.status, 2);
            EXPECT_EQ(run.err, line("cannot write " + out +
                                    ": another run of caseconv is making it: nothing written"));
            EXPECT_FALSE(fs::exists(dir.path() / out));
        }
        EXPECT_EQ(run_tool(dir.path(), "", {"-o", out, "t"}).status, 0);
        EXPECT_EQ(snapshot(dir.path()).count("." + out + ".caseconv-lock"), 0U);
        EXPECT_TRUE(fs::exists(dir.path() / out));
    }
}

// A names file far larger than any this command writes is none of its, and is never read
// whole: the run and the dry run refuse OUT alike, and leave it as it is.
TEST(OutputRefresh, NamesFileFarTooLargeIsNoneOfOurs)
{
    TempDir dir;
    make_case(dir.path() / "t", "1");
    ASSERT_EQ(run_tool(dir.path(), "", {"-o", "upload", "t"}).status, 0);
    write_file(dir.path() / "upload" / ".caseconv-names", std::string(1 << 20, '#'));
    const Snapshot before = snapshot(dir.path() / "upload");
    const std::string refused = line("upload holds files that are not these cases: nothing "
                                     "copied; -o takes an empty folder, or one it made");
    for (const char *dry : {"-n", "-v"}) {
        SCOPED_TRACE(dry);
        const ToolRun run = run_tool(dir.path(), "", {dry, "-o", "upload", "t"});
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, refused);
        EXPECT_EQ(snapshot(dir.path() / "upload"), before);
    }
}

TEST(OutputLayouts, HelpListsWhatTheMessageLists)
{
    TempDir dir;
    fs::create_directory(dir.path() / "t");
    const ToolRun none = run_tool(dir.path(), "", {"-o", "up", "t"});
    const std::string message = none.err;
    const std::size_t from = message.find("-o reads ");
    const std::size_t to = message.find(": nothing written");
    ASSERT_NE(from, std::string::npos) << message;
    ASSERT_NE(to, std::string::npos) << message;
    const std::string listed = message.substr(from, to - from);
    const std::string text = run_tool(dir.path(), "", {"--help"}).out;
    std::string help;
    for (const char c : text)
        if (!(c == ' ' || c == '\n' || c == '\r') || (!help.empty() && help.back() != ' '))
            help += c == '\n' || c == '\r' ? ' ' : c;
    EXPECT_NE(help.find(listed + "."), std::string::npos) << help;
    const std::string indent(18, ' ');
    bool in_list = false;
    for (std::string l : lines_of(text)) {
        if (!l.empty() && l.back() == '\r')
            l.pop_back();
        in_list = in_list || l.starts_with(indent + "-o reads ");
        if (!in_list)
            continue;
        EXPECT_LE(l.size(), 80U) << l;
        EXPECT_TRUE(l.starts_with(indent) && l[indent.size()] != ' ') << l;
        if (l.ends_with("."))
            break;
    }
    EXPECT_TRUE(in_list) << text;
}

// An upload folder is -o's: --restore and --all say so, and leave it as it is.
// Copies are made a batch at a time, the files of a batch on a few threads, and both sides
// are looked at a few thousand files at a time: each dotted name holds its own case, across
// batches, nothing else is left, and the same command again copies nothing.
TEST(OutputUploadFolder, ManyCasesEachInItsPlace)
{
    TempDir dir;
    constexpr int kCases = 2100;
    fs::create_directory(dir.path() / "t");
    Snapshot expected;
    for (int i = 1; i <= kCases; ++i) {
        write_file(dir.path() / "t" / (std::to_string(i) + ".in"), input_of(i));
        write_file(dir.path() / "t" / (std::to_string(i) + ".ans"), answer_of(i));
        expected[dotted_name(i, ".in")] = input_of(i);
        expected[dotted_name(i, ".out")] = answer_of(i);
    }
    const ToolRun run = run_tool(dir.path(), "", {"-o", "up", "t"});
    ASSERT_EQ(run.status, 0) << run.err;
    Snapshot copies = snapshot(dir.path() / "up");
    EXPECT_EQ(copies.erase(".info"), 1u);
    EXPECT_EQ(copies.erase(".caseconv-names"), 1u);
    EXPECT_EQ(copies, expected);
    const ToolRun again = run_tool(dir.path(), "", {"-v", "-o", "up", "t"});
    EXPECT_EQ(again.status, 0);
    EXPECT_EQ(again.out, "");
}

// A folder and a zip in one upload: each case is copied from where it is, in one batch.
TEST(OutputUploadFolder, FolderAndZipInOneBatch)
{
    TempDir dir;
    make_case(dir.path() / "t", "1");
    write_test_zip(dir.path() / "pkg.zip", {{"1.in", "zip in"}, {"1.ans", "zip ans"}});
    make_case(dir.path() / "u", "1");
    const ToolRun run = run_tool(dir.path(), "", {"-o", "up", "t", "pkg.zip", "u"});
    ASSERT_EQ(run.status, 0) << run.err;
    const Snapshot up = snapshot(dir.path() / "up");
    EXPECT_EQ(up.at(".1.in"), read_file(dir.path() / "t" / "1.in"));
    EXPECT_EQ(up.at(".2.in"), "zip in");
    EXPECT_EQ(up.at(".2.out"), "zip ans");
    EXPECT_EQ(up.at(".3.out"), read_file(dir.path() / "u" / "1.ans"));
}

TEST(OutputUploadFolder, IsNoFolderConvertedInPlace)
{
    TempDir dir;
    make_case(dir.path() / "t", "1");
    ASSERT_EQ(run_tool(dir.path(), "", {"-o", "up", "t"}).status, 0);
    const Snapshot upload = snapshot(dir.path() / "up");
    for (const std::vector<std::string> &args :
         {std::vector<std::string>{"--restore", "up"}, {"--restore", "-n", "up"}, {"--all", "up"},
          {"--all", "-n", "up"}}) {
        SCOPED_TRACE(args.front() + " " + args[1]);
        const ToolRun run = run_tool(dir.path(), "", args);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, line(".caseconv-names: an upload made by -o, not a folder converted in "
                                "place: nothing renamed"));
        EXPECT_EQ(snapshot(dir.path() / "up"), upload);
    }
}

} // namespace


// The same FOLDERs typed as full paths, then as before: the same files, so only the names
// file, which shows them as typed, is written again.
TEST(OutputRefresh, SameFoldersTypedAsFullPathsCopyNothing)
{
    TempDir dir;
    make_package(dir.path());
    if (!keeps_set_times(dir.path()))
        GTEST_SKIP() << "this file system does not keep the times a program sets";
    const std::vector<std::string> relative = {"data" + kSep + "sample", "data" + kSep + "secret"};
    const std::vector<std::string> full = {utf8_name(dir.path() / "data" / "sample"),
                                           utf8_name(dir.path() / "data" / "secret")};
    ASSERT_EQ(run_tool(dir.path(), "", std::vector<std::string>{"-o", "upload"} + relative).status, 0);
    const auto copies = [&] {
        Snapshot s = snapshot(dir.path() / "upload");
        s.erase(".caseconv-names");
        return s;
    };
    const Snapshot was = copies();
    for (const auto *folders : {&full, &relative}) {
        const ToolRun run =
            run_tool(dir.path(), "", std::vector<std::string>{"-v", "-o", "upload"} + *folders);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.out, "write " + native("upload/.caseconv-names") + ": cases 1 to 11" + kEol);
        EXPECT_EQ(copies(), was);
    }
}

// A zip FOLDER into its folder OUT again, the zip made anew with an answer changed and its
// entry damaged: refused, and OUT, its names file and .info and every time, as it was.
TEST(OutputRefresh, ZipFolderDamagedLeavesOutAsItWas)
{
    TempDir dir;
    write_test_zip(dir.path() / "pkg.zip", {{"1.in", "a"}, {"1.ans", "b"}, {"2.in", "c"}, {"2.ans", "d"}});
    ASSERT_EQ(run_tool(dir.path(), "", {"-o", "up", "pkg.zip"}).status, 0);
    const Snapshot was = snapshot(dir.path() / "up");
    write_test_zip(dir.path() / "pkg.zip",
                   {{"1.in", "a"}, {"1.ans", "b"}, {"2.in", "c"}, {"2.ans", "spoilt", 0, true}});
    spoil_bytes(dir.path() / "pkg.zip");
    for (const char *dry : {"-n", "-v"}) {
        const ToolRun run = run_tool(dir.path(), "", {dry, "-o", "up", "pkg.zip"});
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, line(native("pkg.zip/2.ans") +
                                ": damaged: its data fails its CRC check: nothing written"));
        EXPECT_EQ(snapshot(dir.path() / "up"), was);
    }
}

// A zip FOLDER into a folder OUT: with nothing changed, nothing is copied; a new zip of the
// package with one answer fixed to the same size, and so a new time, copies that answer
// alone; either way OUT is what a fresh run makes.
TEST(OutputRefresh, ZipFolderCopiesOnlyWhatChanged)
{
    TempDir dir;
    if (!keeps_set_times(dir.path()))
        GTEST_SKIP() << "this file system does not keep the times a program sets";
    std::vector<TestEntry> entries = {{"1.in", "a"}, {"1.ans", "b"}, {"2.in", "c"}, {"2.ans", "d"}};
    write_test_zip(dir.path() / "pkg.zip", entries);
    ASSERT_EQ(run_tool(dir.path(), "", {"-o", "up", "pkg.zip"}).status, 0);
    const auto fresh = [&] {
        EXPECT_EQ(run_tool(dir.path(), "", {"-o", "fresh", "pkg.zip"}).status, 0);
        Snapshot made = snapshot(dir.path() / "fresh");
        fs::remove_all(dir.path() / "fresh");
        return made;
    };
    const ToolRun again = run_tool(dir.path(), "", {"-v", "-o", "up", "pkg.zip"});
    EXPECT_EQ(again.status, 0);
    EXPECT_EQ(again.out, "");
    EXPECT_EQ(snapshot(dir.path() / "up"), fresh());

    entries[3] = {"2.ans", "D", 0, false, 0, 0x5a210001};
    write_test_zip(dir.path() / "pkg.zip", entries);
    const ToolRun changed = run_tool(dir.path(), "", {"-v", "-o", "up", "pkg.zip"});
    EXPECT_EQ(changed.status, 0);
    EXPECT_EQ(changed.out, "copy " + native("pkg.zip/2.ans") + " " + native("up/.2.out") + kEol +
                               "write .info: 2, 1000" + kEol);
    EXPECT_EQ(snapshot(dir.path() / "up"), fresh());
}

// The same from a zip into a zip OUT: the entries of the package that are unchanged, by their
// size, time and the CRC the package records, are carried over.
TEST(OutputRefresh, ZipFolderIntoAZipCompressesOnlyWhatChanged)
{
    TempDir dir;
    std::vector<TestEntry> entries = {{"1.in", "a"}, {"1.ans", "b"}, {"2.in", "c"}, {"2.ans", "d"}};
    write_test_zip(dir.path() / "pkg.zip", entries);
    ASSERT_EQ(run_tool(dir.path(), "", {"-o", "up.zip", "pkg.zip"}).status, 0);
    entries[3] = {"2.ans", "D", 0, false, 0, 0x5a210001};
    write_test_zip(dir.path() / "pkg.zip", entries);
    const ToolRun changed = run_tool(dir.path(), "", {"-v", "-o", "up.zip", "pkg.zip"});
    EXPECT_EQ(changed.status, 0);
    EXPECT_EQ(changed.out, "copy " + native("pkg.zip/2.ans") + " " + native("up.zip/.2.out") +
                               kEol + "write " + native("up.zip/.info") + ": 2, 1000" + kEol);
    ASSERT_EQ(run_tool(dir.path(), "", {"-o", "fresh.zip", "pkg.zip"}).status, 0);
    EXPECT_TRUE(read_file(dir.path() / "up.zip") == read_file(dir.path() / "fresh.zip"));
}
