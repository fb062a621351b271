// The walk of -o and its table of formats, in memory: each row's reader handed its root, the
// cases in its judge's order, and a folder that two rows of one rank hold refused.
#include "memory_package.h"
#include "package_formats.h"
#include "package_walk.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Cases = std::vector<std::pair<std::string, std::string>>;

// The paths of `package`'s cases, "/" between their folders.
Cases cases_of(const Package &package)
{
    // The path is taken by value, so the package's own strings stay as they were and only the copy
    // is changed. On a system whose paths use a backslash, data\sample\1.in comes out as
    // data/sample/1.in, which lets one table of expected paths serve all platforms.
    const auto generic = [](std::string path) {
        for (char &c : path)
            if (c == '\\')
                c = '/';
        return path;
    };
    Cases cases;
    // Cases are gathered in the package's own order, without sorting, because that order is part
    // of what the tests compare. Only the shown names of input and answer are taken; the files'
    // contents play no part.
    for (const UploadCase &c : package.cases)
        cases.emplace_back(generic(c.shown.input), generic(c.shown.answer));
    return cases;
}

// A tree of the files named, each holding its own path.
MemoryTree files(const std::vector<std::string> &paths, MemoryTree tree = {})
{
    // Files whose text a reader has to parse, such as problem.yaml, come in through `tree` with
    // their contents already set. The ones added here need only exist, so their path does as
    // content.
    for (const std::string &path : paths)
        tree.emplace(path, path);
    return tree;
}

// The count of 2 and the pattern %02d name tests/01 and tests/02, each with an answer ending in
// .a. A tests/03 in the tree is therefore left out, and a missing tests/02.a refuses the package.
// The test of ranks uses this text too, with tests/01 alone, since there a format is only chosen
// and no case is read.
const char *const kPolygonXml =
    "<problem><judging><testset name=\"tests\"><test-count>2</test-count>"
    "<input-path-pattern>tests/%02d</input-path-pattern>"
    "<answer-path-pattern>tests/%02d.a</answer-path-pattern></testset></judging></problem>";

// Each row goes through read_package as a whole, from finding the format to listing the cases, and
// is judged by its status and its ordered list of cases. A new format or naming rule is covered by
// adding a row; the loop below needs no change.
TEST(PackageWalk, ReadsEachFormatInMemory)
{
    struct Row {
        const char *what;
        // The whole package as paths and contents, with no disk behind it. Stray files are put in
        // on purpose, such as notes.txt or tests past the count, to show that they are passed
        // over.
        MemoryTree tree;
        // Left empty, the row has its package at the root of the tree, as if run in the current
        // folder. The SIO2 row that does so has a case called memory1a, so it rests on the
        // in-memory root's full path ending in "memory".
        std::vector<std::string> folders;
        // In these rows 0 means the cases were read, 1 that a counted test or an answer is missing
        // or that there is no case, and 2 that two formats claim the folder or a SIO2 test's name
        // does not fit its task.
        int status;
        // Order counts, as the lists are compared element by element. Rows that are refused leave
        // this empty, and it is then not looked at.
        Cases cases;
    };
    // Many trees hold tests 2 and 10 to tell the orders apart: text order puts 10 first, as '1'
    // sorts before '2', while natural order puts 2 first. In text order g-1 also comes before g/1,
    // since '-' sorts before '/'. Counts are probed at their edges: n_input 11 needs indexes 0 to
    // 10, so a tree without input1.txt is refused, while n_input 2 takes just 0 and 1. The SIO2
    // names with ':' and '{' use the characters right after '9' and 'z', to catch a range check
    // that is off by one.
    const std::vector<Row> rows = {
        {"Kattis, in text order, a case named like its group before it",
         files({"data/sample/1.in", "data/sample/1.ans", "data/secret/2.in", "data/secret/2.ans",
                "data/secret/10.in", "data/secret/10.ans", "data/secret/g/1.in",
                "data/secret/g/1.ans", "data/secret/g-1.in", "data/secret/g-1.ans"},
               {{"problem.yaml", "name: x"}}),
         {},
         0,
         {{"data/sample/1.in", "data/sample/1.ans"},
          {"data/secret/10.in", "data/secret/10.ans"},
          {"data/secret/2.in", "data/secret/2.ans"},
          {"data/secret/g-1.in", "data/secret/g-1.ans"},
          {"data/secret/g/1.in", "data/secret/g/1.ans"}}},
        {"a Kattis package's data folder alone: its validators' data passed over",
         files({"data/secret/2.in", "data/secret/2.ans", "data/secret/10.in", "data/secret/10.ans",
                "data/invalid_input/x.in", "data/invalid_input/x.ans"},
               {{"problem.yaml", "name: x"}}),
         {"data"},
         0,
         {{"data/secret/10.in", "data/secret/10.ans"}, {"data/secret/2.in", "data/secret/2.ans"}}},
        {"Polygon, the tests its problem.xml counts",
         files({"tests/01", "tests/01.a", "tests/02", "tests/02.a", "tests/03", "tests/03.a"},
               {{"problem.xml", kPolygonXml}}),
         {},
         0,
         {{"tests/01", "tests/01.a"}, {"tests/02", "tests/02.a"}}},
        {"Polygon, an answer missing: refused whole",
         files({"tests/01", "tests/01.a", "tests/02"}, {{"problem.xml", kPolygonXml}}),
         {},
         1,
         {}},
        {"TPS, in text order",
         files({"tests/0-01.in", "tests/0-01.out", "tests/1-2.in", "tests/1-2.out",
                "tests/1-10.in", "tests/1-10.out"},
               {{"problem.json", R"({"name": "x"})"}}),
         {},
         0,
         {{"tests/0-01.in", "tests/0-01.out"},
          {"tests/1-10.in", "tests/1-10.out"},
          {"tests/1-2.in", "tests/1-2.out"}}},
        {"DMOJ, in the order its init.yml lists",
         files({"1.in", "1.out", "2.in", "2.out"},
               {{"init.yml", "test_cases:\n- {in: 2.in, out: 2.out}\n- {in: 1.in, out: 1.out}\n"}}),
         {},
         0,
         {{"2.in", "2.out"}, {"1.in", "1.out"}}},
        {"UOJ, the tests its problem.conf counts, the extra ones after",
         files({"www1.txt", "ans1.res", "www2.txt", "ans2.res", "ex_www1.txt", "ex_ans1.res"},
               {{"problem.conf", "n_tests 2\nn_ex_tests 1\ninput_pre www\ninput_suf txt\n"
                                 "output_pre ans\noutput_suf res\n"}}),
         {},
         0,
         {{"www1.txt", "ans1.res"}, {"www2.txt", "ans2.res"}, {"ex_www1.txt", "ex_ans1.res"}}},
        {"CMS, a counted test not there: refused",
         files({"input/input0.txt", "output/output0.txt", "input/input10.txt",
                "output/output10.txt", "input/input2.txt", "output/output2.txt",
                "input/input11.txt", "output/output11.txt"},
               {{"task.yaml", "name: t\nn_input: 11\n"}}),
         {},
         1,
         {}},
        {"CMS, the n_input tests task.yaml counts, by their index; those past them left out",
         files({"input/input0.txt", "output/output0.txt", "input/input10.txt",
                "output/output10.txt", "input/input1.txt", "output/output1.txt",
                "input/input11.txt", "output/output11.txt"},
               {{"task.yaml", "name: t\nn_input: 2\n"}}),
         {},
         0,
         {{"input/input0.txt", "output/output0.txt"}, {"input/input1.txt", "output/output1.txt"}}},
        {"ejudge, from 1 up to the first test not there",
         files({"tests/001.dat", "tests/001.ans", "tests/002.dat", "tests/002.ans",
                "tests/010.dat", "tests/010.ans", "tests/004.dat", "tests/004.ans"},
               {{"problem.cfg", "[problem]\nuse_corr\n"}}),
         {},
         0,
         {{"tests/001.dat", "tests/001.ans"}, {"tests/002.dat", "tests/002.ans"}}},
        {"ejudge, an answer not there: refused",
         files({"tests/1.in", "tests/1.out", "tests/2.in"},
               {{"problem.cfg", "[problem]\ntest_pat = %d.in\ncorr_pat = %d.out\n"}}),
         {},
         1,
         {}},
        {"SYZOJ, each subtask's cases in turn, as data.yml lists them",
         files({"d1.in", "d1.out", "d2.in", "d2.out", "d10.in", "d10.out", "d3.in", "d3.out"},
               {{"data.yml", "subtasks:\n- cases: [10, 2]\n- cases: [1]\n"
                             "inputFile: d#.in\noutputFile: d#.out\n"}}),
         {},
         0,
         {{"d10.in", "d10.out"}, {"d2.in", "d2.out"}, {"d1.in", "d1.out"}}},
        {"Hydro, by its names where config.yaml lists none: subtasks, then cases, by number",
         files({"2-1.in", "2-1.out", "3-10.in", "3-10.out", "3-9.in", "3-9.out", "input/x.in1",
                "output/x.ou1"},
               {{"config.yaml", "time: 1s\nmemory: 256m\n"}}),
         {},
         0,
         {{"input/x.in1", "output/x.ou1"}, {"2-1.in", "2-1.out"}, {"3-9.in", "3-9.out"},
          {"3-10.in", "3-10.out"}}},
        {"SIO2, in natural order, a dot-file and a file not .in passed over",
         files({"abc/in/abc10a.in", "abc/out/abc10a.out", "abc/in/abc2b.in", "abc/out/abc2b.out",
                "abc/in/.abc1a.in", "abc/in/notes.txt"},
               {{"abc/config.yml", "title: A\n"}}),
         {"abc"},
         0,
         {{"abc/in/abc2b.in", "abc/out/abc2b.out"}, {"abc/in/abc10a.in", "abc/out/abc10a.out"}}},
        {"SIO2 given as the current folder: the task is its full path's last part",
         files({"in/memory1a.in", "out/memory1a.out"}, {{"config.yml", "title: A\n"}}),
         {},
         0,
         {{"in/memory1a.in", "out/memory1a.out"}}},
        {"SIO2, a test named by the task alone", files({"abc/in/abc.in", "abc/out/abc.out"}, {{"abc/config.yml", "a: 1\n"}}), {"abc"}, 2, {}},
        {"SIO2, a test whose group is no number", files({"abc/in/abcx1.in", "abc/out/abcx1.out"}, {{"abc/config.yml", "a: 1\n"}}), {"abc"}, 2, {}},
        {"SIO2, a test whose group begins past 9", files({"abc/in/abc:1.in", "abc/out/abc:1.out"}, {{"abc/config.yml", "a: 1\n"}}), {"abc"}, 2, {}},
        {"SIO2, a test named in capitals", files({"abc/in/abc1A.in", "abc/out/abc1A.out"}, {{"abc/config.yml", "a: 1\n"}}), {"abc"}, 2, {}},
        {"SIO2, a test named past z", files({"abc/in/abc1{.in", "abc/out/abc1{.out"}, {{"abc/config.yml", "a: 1\n"}}), {"abc"}, 2, {}},
        {"Hydro, its subtasks by their ids, each one's cases as listed",
         files({"a.in", "a.out", "b.in", "b.out", "c.in", "c.ans"},
               {{"config.yaml", "subtasks:\n- id: 2\n  cases: [{input: c.in, output: c.ans}]\n"
                                "- id: 1\n  cases: [{input: b.in, output: b.out}, "
                                "{input: a.in, output: a.out}]\n"}}),
         {},
         0,
         {{"b.in", "b.out"}, {"a.in", "a.out"}, {"c.in", "c.ans"}}},
        {"inputs beside their answers",
         files({"input/b.txt", "output/b.txt", "input/a.txt", "output/a.txt"}),
         {},
         0,
         {{"input/a.txt", "output/a.txt"}, {"input/b.txt", "output/b.txt"}}},
        {"tests named by digits alone",
         files({"t/1", "t/1.a", "t/10", "t/10.a", "t/2", "t/2.a"}),
         {"t"},
         0,
         {{"t/1", "t/1.a"}, {"t/2", "t/2.a"}, {"t/10", "t/10.a"}}},
        {"NAME.in.N",
         files({"t/x.in.10", "t/x.out.10", "t/x.in.2", "t/x.ans.2"}),
         {"t"},
         0,
         {{"t/x.in.2", "t/x.ans.2"}, {"t/x.in.10", "t/x.out.10"}}},
        {"cases by name, naturally, a folder's own before its subfolders'",
         files({"t/10.in", "t/10.ans", "t/2.in", "t/2.ans", "t/a/1.in", "t/a/1.ans"}),
         {"t"},
         0,
         {{"t/2.in", "t/2.ans"}, {"t/10.in", "t/10.ans"}, {"t/a/1.in", "t/a/1.ans"}}},
        {"as many NAME.in cases as NAME.in.N ones: the NAME.in ones",
         files({"t/a.in", "t/a.ans", "t/x.in.1", "t/x.out.1"}),
         {"t"},
         0,
         {{"t/a.in", "t/a.ans"}}},
        {"a Polygon package and a TPS task at one root: refused",
         files({"tests/01", "tests/01.a", "tests/02", "tests/02.a"},
               {{"problem.xml", kPolygonXml}, {"problem.json", R"({"name": "x"})"}}),
         {},
         2,
         {}},
        {"no case", files({"notes.txt"}), {}, 1, {}},
    };
    for (const Row &row : rows) {
        // All rows share the same checks, so without this label a failure would not tell which row
        // it came from.
        SCOPED_TRACE(row.what);
        // Each row gets a source over its own copy of the tree, so nothing one row does can reach
        // the next.
        const auto source = memory_source(std::make_shared<const MemoryTree>(row.tree));
        std::vector<const char *> folders;
        // The reference matters: c_str() must point into the strings of `rows`, which outlive the
        // call below. A loop variable held by value would die at the end of each turn and leave
        // the pointers dangling.
        for (const std::string &f : row.folders)
            folders.push_back(f.c_str());
        // Package and outcome are made anew for each row, so cases or a status from an earlier row
        // cannot pass for this one's.
        Package package;
        RunOutcome outcome;
        // No argument names the expected format, so it has to be found from the tree and the
        // folders alone.
        read_package(*source, folders, "upload", RunOptions{}, package, outcome);
        // EXPECT rather than ASSERT, so one failing row still lets its cases and the remaining
        // rows be checked.
        EXPECT_EQ(outcome.status(), row.status);
        // The cases are compared only where status 0 is expected. For other rows both sides are
        // the same expression, so the check holds whatever the package contains after a refusal.
        EXPECT_EQ(cases_of(package), row.status == 0 ? row.cases : cases_of(package));
    }
}

// A folder's row is that of the first rank that holds it: a marker, then folders, then names,
// then anything; two rows of one rank are both named, and no row is chosen.
TEST(FormatTable, ChoosesOneRowByRank)
{
    // These rows stop at the choice of a format: format_of is called directly and no case is read,
    // so a tree needs just enough files to make one format fit or fail.
    struct Row {
        const char *what;
        MemoryTree tree;
        const char *format; // nullptr: refused
        // The two formats that tie, in the order format_of hands them back. The default lets rows
        // that do choose a format leave this out.
        std::vector<const char *> both = {};
    };
    // Several rows come in near pairs, one where a marker holds and one where a single thing it
    // needs is gone, so that the choice falls through to a later rank: problem.yaml without data/
    // ends at "input/ with output/". The marker of (1 << 20) + 1 bytes, one past 1 MiB, stands for
    // one that cannot be read, and it still wins its row. Even a folder of notes.txt gets "cases
    // by name", so among these rows only a tie leaves nothing chosen.
    const std::vector<Row> rows = {
        {"a marker before folders",
         files({"data/secret/1.in", "input/1.txt", "output/1.txt"}, {{"problem.yaml", "x"}}),
         "Kattis"},
        {"a marker without its cases folder is none",
         files({"input/1.txt", "output/1.txt"}, {{"problem.yaml", "x"}}), "input/ with output/"},
        {"a task.yaml that counts no test is none",
         files({"input/1.txt", "output/1.txt"}, {{"task.yaml", "name: t\n"}}), "input/ with output/"},
        {"a task.yaml without its input/ is none",
         files({"1.in", "1.ans"}, {{"task.yaml", "n_input: 1\n"}}), "cases by name"},
        {"a data.yml of no subtasks is none",
         files({"1.in", "1.ans"}, {{"data.yml", "title: x\n"}}), "cases by name"},
        {"a config.yaml that lists no case is Hydro's, by its names",
         files({"1.in", "1.ans"}, {{"config.yaml", "type: default\ntime: 1s\n"}}), "Hydro"},
        {"a config.yaml of no Hydro key is none",
         files({"1.in", "1.ans"}, {{"config.yaml", "server: {port: 80}\n"}}), "cases by name"},
        {"a config.yml that lists them",
         files({"1.in", "1.ans"}, {{"config.yml", "cases: [{input: 1.in, output: 1.ans}]\n"}}), "Hydro"},
        {"a problem.cfg of no [problem] is none",
         files({"tests/1.in", "tests/1.ans"}, {{"problem.cfg", "x = 1\n"}}), "cases by name"},
        {"a problem.cfg without its tests/ is none",
         files({"1.in", "1.ans"}, {{"problem.cfg", "[problem]\n"}}), "cases by name"},
        {"a problem.cfg of a [problem]",
         files({"tests/001.dat", "tests/001.ans"}, {{"problem.cfg", "[problem]\n"}}), "ejudge"},
        {"a task.yaml that counts them",
         files({"input/input0.txt", "output/output0.txt"}, {{"task.yaml", "n_input: 1\n"}}), "CMS"},
        {"an init.yml of another shape is none",
         files({"1.in", "1.ans"}, {{"init.yml", "- hosts: all\n"}}), "cases by name"},
        {"an unreadable marker is the row's, for its reader to tell",
         files({"1.in", "1.ans"}, {{"init.yml", std::string((1 << 20) + 1, '#')}}), "DMOJ"},
        {"an unreadable marker of no shape when empty too",
         files({"1.in", "1.ans"}, {{"problem.conf", std::string((1 << 20) + 1, '#')}}), "UOJ"},
        {"two markers of one rank",
         files({"tests/01", "tests/01.a"},
               {{"problem.xml", kPolygonXml}, {"problem.json", R"({"name": "x"})"}}),
         nullptr,
         {"Polygon", "TPS"}},
        {"two kinds of names in one folder", files({"1", "1.a", "x.in.1", "x.out.1"}), nullptr,
         {"numbered tests", "NAME.in.N"}},
        {"anything else", files({"notes.txt"}), "cases by name"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        // From here to the end of the loop body `files` means this in-memory folder and hides the
        // helper of the same name, which was needed only to build the table above.
        const auto files = memory_files(std::make_shared<const MemoryTree>(row.tree));
        FormatRoot root;
        // The root's entries have to be listed before format_of is given the root. A null return
        // means the listing worked; anything else ends the test, as a choice made from an
        // incomplete listing would prove nothing.
        ASSERT_EQ(files->list(root.entries, ""), nullptr);
        // Both start as null, so the check on `second` below can tell whether format_of really
        // reported a tie.
        const PackageFormat *first = nullptr;
        const PackageFormat *second = nullptr;
        const PackageFormat *chosen = format_of(*files, root, first, second);
        // A null on either side is turned into an empty string, so one comparison covers both a
        // chosen format and a refusal, and a failure prints the names instead of addresses.
        EXPECT_EQ(chosen == nullptr ? "" : chosen->name, std::string(row.format ? row.format : ""));
        if (row.format == nullptr) {
            // This must stop the test rather than just note the failure, because the next check
            // reads second->name.
            ASSERT_NE(second, nullptr);
            // The names are compared as std::string, since comparing const char pointers would
            // compare addresses. Order counts: Polygon then TPS passes, the reverse does not.
            EXPECT_EQ(std::vector<std::string>({first->name, second->name}),
                      std::vector<std::string>(row.both.begin(), row.both.end()));
        }
    }
}

// --help and "no case to copy" say what the table reads, each piece once.
TEST(FormatTable, ListsWhatItReads)
{
    // The text is compared whole, so a change to a layout's wording, its place in the list or the
    // "; " between pieces has to be made here as well. The literals below are joined by the
    // compiler into one string, which is why a piece may run across two of them.
    EXPECT_EQ(layouts_read(),
              "NAME.in with NAME.ans, .out or .sol; N with N.a; the cases init.yml lists; the "
              "tests problem.conf counts; NAME.inp with NAME.cor; the n_input tests task.yaml "
              "counts; the tests problem.cfg's test_pat and corr_pat name; the cases data.yml "
              "lists; the cases config.yaml lists, else Hydro's names; in/abc1a.in with out/abc1a.out, of the task abc; an FPS .xml's tests; input/ with output/, in/ with "
              "out/, test_in/ with test_out/; NAME.in.N with NAME.out.N or NAME.ans.N");
}

} // namespace
