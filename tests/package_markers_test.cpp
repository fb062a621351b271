/*
 * Checks how descriptions of programming-contest problems are recognised, read and turned into
 * ordered pairs of input and answer names. In the tests that use both, an is_ function tells from
 * the text whether it is of a format, and a read_ function then fills a struct or gives a reason
 * for refusing. Readers that list cases hand back a count and a way to make a case by index, which
 * all() turns into a vector to compare. Where the text lists no cases, match_archive_names and
 * hydro_cases_by_name pair them up from file names instead. The tests are mostly tables of rows,
 * and share only the helpers all() and nested().
 */
#include "package_markers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Every case of `cases`, made.
std::vector<ListedCase> all(const ListedCases &cases)
{
    // Sized in full beforehand, because make() fills the element it is handed and the loop never
    // appends. A count of 0 gives an empty vector.
    std::vector<ListedCase> made(cases.count);
    for (std::uint64_t i = 0; i < cases.count; ++i)
        cases.make(i, made[i]);
    return made;
}

// Gives an init.yml whose deepest node lies depth + 3 levels down: the top mapping, the list under
// test_cases and the case's own mapping come before the brackets. So nested(61) reaches 64 and
// nested(62) reaches 65, one on each side of the bound.
std::string nested(int depth)
{
    return "test_cases:\n- {in: a.in, out: a.out, x: " + std::string(depth, '[') +
           std::string(depth, ']') + "}\n";
}

// Reads each text with read_init_yml and compares the refusal or, where there is none, the cases
// in order together with the generated and lacking fields. A change to the wording of a reason
// fails here too, since the reasons are compared as text.
TEST(InitYml, ListsItsCasesAsTheJudgeRunsThem)
{
    struct Row {
        const char *name;
        std::string text;
        const char *refused; // nullptr where it is read
        std::vector<ListedCase> cases;
        bool generated = false;
        // Names the first case found without an answer, counted from 1 as in "case 2"; it stays
        // empty where no case lacks one, and also for a case left to a generator.
        std::string lacking = {};
    };
    // An alias of a batch of two, 30 times over, in 30 items: 1,800 cases, never a copy.
    std::string aliases = "b: &b\n  batched: [{in: x.in, out: x.out}, {in: y.in, out: y.out}]\n"
                          "test_cases:\n";
    // 900 items that each alias a batch of two give the 1,800 cases counted at the end of the
    // test.
    for (int i = 0; i < 900; ++i)
        aliases += "- *b\n";
    // A batch of 1,100 aliases of one case, 1,100 times over: 1,210,000 cases past the bound,
    // from 14 KB.
    std::string bomb = "x: &x {in: x.in, out: x.out}\nb: &b {batched: [";
    // The comma left before the closing bracket is allowed in a YAML flow list, so the text stays
    // well formed and is refused for its number of cases, not for its syntax.
    for (int i = 0; i < 1100; ++i)
        bomb += "*x, ";
    bomb += "]}\ntest_cases: [";
    for (int i = 0; i < 1100; ++i)
        bomb += "*b, ";
    bomb += "]\n";
    // A missing answer is no refusal: the case keeps an empty answer and lacking tells which one
    // it is. A generator's case has neither name, yet is listed so that the count holds. Keys
    // given twice are refused both at the top and within a case, since either value could be the
    // one meant. The rows for 64 and 65 levels, and the one for aliases, pin the bounds from both
    // sides or just past them.
    const std::vector<Row> rows = {
        {"pretests first, batches in turn",
         "archive: t.zip\npretest_test_cases:\n- {in: p.in, out: p.out}\ntest_cases:\n"
         "- {in: 2.in, out: 2.out, points: 1}\n- points: 5\n  batched:\n"
         "  - {in: b.1.in, out: b.1.out}\n  - {in: b.0.in, out: b.0.out}\n",
         nullptr,
         {{"p.in", "p.out"}, {"2.in", "2.out"}, {"b.1.in", "b.1.out"}, {"b.0.in", "b.0.out"}}},
        {"a generator's case", "generator: g.py\ntest_cases:\n- {generator_args: [1]}\n", nullptr,
         {{"", ""}}, true},
        {"a case without its answer", "test_cases:\n- {in: 1.in, out: 1.out}\n- {in: 2.in}\n",
         nullptr, {{"1.in", "1.out"}, {"2.in", ""}}, false, "case 2"},
        {"64 deep", nested(61), nullptr, {{"a.in", "a.out"}}},
        {"65 deep", nested(62), "it nests more than 64 deep", {}},
        {"an alias of nothing", "test_cases: [*x]\n", "an alias names no anchor", {}},
        {"not YAML", "test_cases: [\n", "not YAML, or damaged", {}},
        {"a bomb of aliases", bomb, "it lists more than 1,000,000 cases", {}},
        {"test_cases twice", "test_cases: [{in: 1.in, out: 1.out}]\ntest_cases: []\n",
         "it gives the key test_cases twice in one mapping", {}},
        {"in twice in one case", "test_cases:\n- {in: 1.in, out: 1.out, in: 2.in}\n",
         "it gives the key in twice in one mapping", {}},
        {"a merge key", "b: &b {in: 1.in}\ntest_cases:\n- {<<: *b, out: 1.out}\n",
         "it merges one mapping into another (<<), which is not read", {}},
        {"a tab before a case", "test_cases:\n\t- {in: 1.in, out: 1.out}\n",
         "not YAML, or damaged", {}},
        {"patterns for the pretests", "archive: a.zip\npretest_test_cases: {input_format: x}\n",
         "its pretest_test_cases gives patterns, not a list of cases", {}},
        {"a pattern that is no text", "archive: a.zip\ntest_cases: {output_format: [x]}\n",
         "its test_cases' input_format or output_format is no text", {}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Made anew for each row, so that nothing read from one text can show up in the next.
        InitYml yml;
        const char *refused = read_init_yml(row.text, yml);
        // EXPECT_STREQ compares the characters rather than the pointers, and takes two null
        // pointers as equal, which is how a row that is read passes.
        EXPECT_STREQ(refused, row.refused);
        // After a refusal the fields of yml are not looked at, so this test promises nothing about
        // what they hold then.
        if (refused != nullptr)
            continue;
        EXPECT_EQ(all(yml.cases), row.cases);
        EXPECT_EQ(yml.generated, row.generated);
        EXPECT_EQ(yml.lacking, row.lacking);
    }
    InitYml yml;
    // ASSERT rather than EXPECT, because the count below means nothing if the text was refused.
    // Only the count is checked; no case is made.
    ASSERT_EQ(read_init_yml(aliases, yml), nullptr);
    EXPECT_EQ(yml.cases.count, 1800U);
}

// A text counts as an init.yml by the keys of its top mapping and the kind of value they hold: a
// list at the top is none, and neither is one whose test_cases is a plain number.
TEST(InitYml, IsKnownByItsShape)
{
    EXPECT_TRUE(is_init_yml("test_cases:\n- {in: 1.in, out: 1.out}\n"));
    EXPECT_TRUE(is_init_yml("archive: tests.zip\n"));
    EXPECT_FALSE(is_init_yml("- hosts: all\n  roles: [web]\n"));
    EXPECT_FALSE(is_init_yml("test_cases: 3\nname: x\n"));
    // A damaged one is its reader's to refuse, never passed over.
    EXPECT_TRUE(is_init_yml("archive: [\n"));
}

// Covers match_archive_names when it is given no patterns and falls back on its built-in way of
// reading names.
TEST(InitYml, ArchiveNamesMatchedAsTheJudgeMatchesThem)
{
    struct Row {
        std::vector<std::string> names;
        // Null where the names are matched. The function itself reports success by an empty
        // string, not by a null pointer as the readers do, hence the conversion at the comparison
        // below.
        const char *refused;
        std::vector<ListedCase> cases;
    };
    // In the first row p.2.1.in is case 1 of batch 2, while p.10.in is case 10 of no batch; batch
    // 2 sorts among the lone cases by its number, giving 2.0, 2.1, 3, 10. Names of neither kind,
    // such as notes.txt, are passed over. 1.in and 01.in are both case 1, so they are refused. In
    // the last row the first name is exactly kLongestMatched bytes (that less 4, plus the 4 of
    // "1.in") and is matched; the second is one byte longer and is left out without a refusal.
    const std::vector<Row> rows = {
        // Batches and cases by number, leading zeros or none; any case of letters.
        {{"p.10.in", "p.10.out", "p.2.1.in", "P.2.1.OUT", "p.2.0.in", "p.2.0.out", "p.3.in",
          "p.3.out", "notes.txt"},
         nullptr,
         {{"p.2.0.in", "p.2.0.out"}, {"p.2.1.in", "P.2.1.OUT"}, {"p.3.in", "p.3.out"},
          {"p.10.in", "p.10.out"}}},
        {{"1.in", "01.in", "1.out"}, "two of its names are the same case's", {}},
        {{"5.in"}, nullptr, {{"5.in", ""}}},
        {{std::string(kLongestMatched - 4, 'a') + "1.in", std::string(kLongestMatched - 3, 'a') + "2.in"},
         nullptr,
         {{std::string(kLongestMatched - 4, 'a') + "1.in", ""}}},
    };
    for (const Row &row : rows) {
        std::vector<ListedCase> cases;
        EXPECT_EQ(match_archive_names(row.names, cases), row.refused == nullptr ? "" : row.refused);
        if (row.refused == nullptr) {
            EXPECT_EQ(cases, row.cases);
        }
    }
}

// Covers match_archive_names with the package's own regular expressions, which find the batch and
// the case through groups of those names. An empty pattern falls back on the built-in one, for
// inputs and answers separately.
TEST(InitYml, ArchiveNamesMatchedByItsOwnPatterns)
{
    // One character, U+0663, in two bytes of UTF-8: a decimal digit to Unicode, but not an ASCII
    // one.
    const std::string arabic_three = "\xd9\xa3";
    struct Row {
        const char *name;
        std::vector<std::string> names;
        // Null asks the loop to build a pattern that is too long; an empty string means that no
        // pattern is given.
        const char *input_format;
        const char *output_format;
        std::string refused;
        std::vector<ListedCase> cases;
    };
    // Matching ignores case and is tied to the start of a name only, so t(?P<case>\d+)\.in takes
    // T10.IN.txt but not xt1.in. Numbers sort by value, -10, -1, 0, 2, and equal values clash even
    // when spelt differently, as -0 and 0 do. In the row without end, (a|a)+ can split 40 letters
    // in about 2^40 ways before the final ! defeats it, so the matcher has to give up by itself.
    // In the row that is no UTF-8, the dot takes one byte: \xff before 1 fits, while \xff\xfe
    // before 2 does not.
    const std::vector<Row> rows = {
        // The judge's own test: batches named by text first, then the cases by number.
        {"text batches first",
         {"1.in", "dummy.1.in", "dummy.2.in", "1.out", "dummy.1.out", "dummy.2.out"},
         R"(((?P<batch>\w+)\.)?(?P<case>\d+)\.in)",
         R"(((?P<batch>\w+)\.)?(?P<case>\d+)\.out)",
         "",
         {{"dummy.1.in", "dummy.1.out"}, {"dummy.2.in", "dummy.2.out"}, {"1.in", "1.out"}}},
        // From the start only, without case; the answers by the judge's own pattern.
        {"anchored at the start, not the end",
         {"T10.IN.txt", "t9.in", "9.out", "10.out", "xt1.in"},
         R"(t(?P<case>\d+)\.in)",
         "",
         "",
         {{"t9.in", "9.out"}, {"T10.IN.txt", "10.out"}}},
        // int() reads 1_0 as 10 and ' 2' as 2; a text is no number.
        {"numbers as Python reads them",
         {"c1_0.in", "c 2.in", "c1_0.out", "c 2.out"},
         R"(c(?P<case>[\d_ ]+)\.in)",
         R"(c(?P<case>[\d_ ]+)\.out)",
         "",
         {{"c 2.in", "c 2.out"}, {"c1_0.in", "c1_0.out"}}},
        {"negative numbers",
         {"c-1.in", "c2.in", "c-10.in", "c-0.in", "c-1.out", "c2.out", "c-10.out", "c-0.out"},
         R"(c(?P<case>-?\d+)\.in)", R"(c(?P<case>-?\d+)\.out)", "",
         {{"c-10.in", "c-10.out"}, {"c-1.in", "c-1.out"}, {"c-0.in", "c-0.out"}, {"c2.in", "c2.out"}}},
        {"-0 is 0", {"c-0.in", "c0.in"}, R"(c(?P<case>-?\d+)\.in)", "",
         "two of its names are the same case's", {}},
        {"numbered batches", {"10.1.in", "2.1.in", "10.1.out", "2.1.out"},
         R"((?P<batch>\d+)\.(?P<case>\d+)\.in)", R"((?P<batch>\d+)\.(?P<case>\d+)\.out)", "",
         {{"2.1.in", "2.1.out"}, {"10.1.in", "10.1.out"}}},
        {"cases named by text, in text order",
         {"g.b.in", "g.a.in", "g.a.out", "g.b.out"},
         R"((?P<batch>g)\.(?P<case>[a-z]+)\.in)",
         R"((?P<batch>g)\.(?P<case>[a-z]+)\.out)",
         "",
         {{"g.a.in", "g.a.out"}, {"g.b.in", "g.b.out"}}},
        {"a batch numbered and named",
         {"g.1.in", "g.a.in"},
         R"((?P<batch>g)\.(?P<case>\w+)\.in)",
         "",
         "a batch of its names numbers some cases and names others, which the judge cannot order",
         {}},
        {"no group case", {"1.in"}, R"((?P<batch>\d+)\.in)", "",
         "its input_format has no group named case, which numbers each case", {}},
        {"no group case in the answers'", {"1.in"}, "", R"((?P<c>\d+)\.out)",
         "its output_format has no group named case, which numbers each case", {}},
        {"a case group that took nothing", {"x.in"}, R"((?P<case>\d+)?x\.in)", "",
         "its input_format gives x.in no case number", {}},
        {"no pattern", {"1.in"}, R"((?P<case>\d+)", "",
         "its input_format is no pattern to match with: missing closing parenthesis at its end", {}},
        {"too long a pattern", {"1.in"}, nullptr, "",
         "its input_format is no pattern to match with: longer than 4096 bytes", {}},
        {"a match without end", {std::string(40, 'a') + "!"}, R"((?P<case>(a|a)+)$)", "",
         "its input_format takes too long to match " + std::string(40, 'a') + "!", {}},
        {"digits beyond ASCII", {arabic_three + ".in"}, R"((?P<case>\d+)\.in)", "",
         "its names number a case with digits or spaces beyond ASCII, which the judge may read "
         "otherwise",
         {}},
        // A name that is no UTF-8 is a byte to a character, as code page 437 is.
        {"a name not UTF-8", {"\xff" "1.in", "\xff" "1.out", "\xff\xfe" "2.in", "2.out"},
         R"(.(?P<case>\d+)\.in)", R"(.(?P<case>\d+)\.out)", "", {{"\xff" "1.in", "\xff" "1.out"}}},
        {"an error past the start", {"1.in"}, R"((?P<case>\d+)[\d-a])", "",
         "its input_format is no pattern to match with: invalid range in character class at byte 17",
         {}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // The group's opening is 9 bytes and its close 1, so the built pattern is 9 + 4096 + 1 =
        // 4106 bytes, past the limit of 4096.
        const std::string input =
            row.input_format != nullptr ? row.input_format : "(?P<case>" + std::string(4096, 'x') + ")";
        std::vector<ListedCase> cases;
        EXPECT_EQ(match_archive_names(row.names, cases, input, row.output_format), row.refused);
        // On a refusal only the reason is checked, and the contents of cases are left open.
        if (row.refused.empty()) {
            EXPECT_EQ(cases, row.cases);
        }
    }
}

// Only the testset named "tests" counts, wherever it stands. There are three outcomes to tell
// apart: refused with a reason, read with the testset found, and read without one, which is no
// error.
TEST(ProblemXml, ReadsTheTestsTestset)
{
    // Placed after a pretests set of 2 in the first row, so that a reader taking the first testset
    // it meets would give 2 instead of 519.
    const std::string tests =
        "<testset name=\"tests\"><test-count>519</test-count>"
        "<input-path-pattern>tests/%02d</input-path-pattern>"
        "<answer-path-pattern>tests/%02d.a</answer-path-pattern></testset>";
    struct Row {
        const char *name;
        std::string text;
        const char *refused;
        bool found;
        std::uint64_t count;
    };
    // The count of 1,000,001 is one past the bound. A count such as 5x is refused whole rather
    // than read as 5.
    const std::vector<Row> rows = {
        {"after the pretests",
         "<problem><judging><testset name=\"pretests\"><test-count>2</test-count>"
         "<input-path-pattern>p/%d</input-path-pattern><answer-path-pattern>p/%d.a"
         "</answer-path-pattern></testset>" + tests + "</judging></problem>",
         nullptr, true, 519},
        {"none", "<problem/>", nullptr, false, 0},
        {"too many",
         "<problem><judging><testset name=\"tests\"><test-count>1000001</test-count>"
         "<input-path-pattern>t/%d</input-path-pattern><answer-path-pattern>t/%d.a"
         "</answer-path-pattern></testset></judging></problem>",
         "its test-count is more than 1,000,000", false, 0},
        {"no number",
         "<problem><judging><testset name=\"tests\"><test-count>5x</test-count>"
         "<input-path-pattern>t/%d</input-path-pattern><answer-path-pattern>t/%d.a"
         "</answer-path-pattern></testset></judging></problem>",
         "its test-count is no number", false, 0},
        {"damaged", "<problem><judging>", "not XML, or damaged", false, 0},
        {"deep", std::string(200, '<') + "", "not XML, or damaged", false, 0},
        {"nested past 100", "<problem>" + [] {
             // 120 elements within the problem element reach 121 levels. Each is closed again, so
             // the text is well formed and only its depth can be what refuses it.
             std::string s;
             for (int i = 0; i < 120; ++i)
                 s += "<a>";
             for (int i = 0; i < 120; ++i)
                 s += "</a>";
             return s;
         }() + "</problem>",
         "its elements nest more than 100 deep", false, 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        ProblemXml xml;
        EXPECT_STREQ(read_problem_xml(row.text, xml), row.refused);
        // Checked after a refusal as well: found stays false and count stays 0, even where the
        // test-count was a number but too large. A reader that stored values before checking them
        // would fail here.
        EXPECT_EQ(xml.found, row.found);
        EXPECT_EQ(xml.count, row.count);
    }
    // An entity of its own is left as it stands, never expanded, nor a file read for one.
    ProblemXml xml;
    // The document type declares one entity of plain text and one that names a file, and the input
    // pattern refers to both.
    EXPECT_EQ(read_problem_xml("<!DOCTYPE p [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY f SYSTEM "
                               "\"/etc/passwd\">]><problem><judging><testset name=\"tests\">"
                               "<test-count>1</test-count><input-path-pattern>&a;&f;%d"
                               "</input-path-pattern><answer-path-pattern>%d.a"
                               "</answer-path-pattern></testset></judging></problem>",
                               xml),
              nullptr);
    // Both references come through as the characters they were written with, so neither the ten
    // letters nor any file's contents reach the pattern.
    EXPECT_EQ(xml.input_pattern, "&a;&f;%d");
}

// test_path writes a test's number into a pattern and returns false unless the pattern holds
// exactly one %d, with or without a zero-padded width.
TEST(ProblemXml, TestPathsByTheirPattern)
{
    struct Row {
        const char *pattern;
        std::uint64_t number;
        const char *path; // nullptr: no pattern of one %d
    };
    // The width is a minimum and never cuts: %02d gives 07 for 7 but 100 for 100. A doubled
    // percent sign gives one and does not count as a place for the number. %09d is taken and %10d
    // is not. Also refused are another conversion, two numbers, no number at all and a percent
    // sign at the very end.
    const std::vector<Row> rows = {
        {"tests/%02d", 7, "tests/07"},   {"tests/%02d.a", 100, "tests/100.a"},
        {"t/%d", 12, "t/12"},            {"t/%03d-%%", 5, "t/005-%"},
        {"t/%09d", 1, "t/000000001"},    {"t/%s", 1, nullptr},
        {"t/%d%d", 1, nullptr},          {"t/01", 1, nullptr},
        {"t/%", 1, nullptr},             {"t/%10d", 1, nullptr},
    };
    for (const Row &row : rows) {
        std::string path;
        EXPECT_EQ(test_path(row.pattern, row.number, path), row.path != nullptr) << row.pattern;
        // path is compared only where a result is expected; what it holds after false is not fixed
        // here.
        if (row.path != nullptr) {
            EXPECT_EQ(path, row.path);
        }
    }
}

// Covers a file of keys and values parted by spaces, from which the names of the cases are worked
// out rather than listed.
TEST(ProblemConf, CasesByTheirNumbersThenTheExtraOnes)
{
    ProblemConf conf;
    // The text mixes both kinds of line ending with spaces before a key, between key and value and
    // after the value, none of which may end up in a name.
    ASSERT_TRUE(read_problem_conf("use_builtin_judger on\r\n  n_tests   2 \nn_ex_tests 1\n"
                                  "input_pre www\ninput_suf in\noutput_pre ans\noutput_suf res\n",
                                  conf));
    // A name is the prefix, the number from 1, a dot and the suffix: www, 1 and in give www1.in.
    // The extra case starts again from 1 and has ex_ before both of its names.
    EXPECT_EQ(all(problem_conf_cases(conf)),
              (std::vector<ListedCase>{{"www1.in", "ans1.res"}, {"www2.in", "ans2.res"},
                                       {"ex_www1.in", "ex_ans1.res"}}));
    // Refused in turn for a missing output_suf, a count that is no number, and a count one past
    // 1,000,000.
    for (const char *text : {"n_tests 2\ninput_pre a\ninput_suf in\noutput_pre a\n",
                             "n_tests x\ninput_pre a\ninput_suf in\noutput_pre a\noutput_suf o\n",
                             "n_tests 1000001\ninput_pre a\ninput_suf in\noutput_pre a\n"
                             "output_suf o\n"})
        EXPECT_FALSE(read_problem_conf(text, conf)) << text;
    // Known by n_tests, whatever its value, to be refused by its reader rather than passed over.
    EXPECT_TRUE(gives_tests("n_tests 2x\n"));
    // The key has to match as a whole word, so n_testsx does not pass for n_tests.
    EXPECT_FALSE(gives_tests("use_builtin_judger on\nn_testsx 2\n"));
}

// n_input, as CMS reads it: a whole number, at most as many as -o takes; a task.yaml without
// it is none of this layout's, and is left to the rows below.
TEST(TaskYaml, CountsItsTestsByNInput)
{
    // The second value is the count expected, or -1 for a refusal. Both ends of the range, 0 and
    // 1,000,000, are taken. An empty string is not read as 0, and the long row of nines, too large
    // for 64 bits, must not wrap round to a count within the range.
    const std::pair<const char *, long long> rows[] = {
        {"name: t\nn_input: 12\n", 12},
        {"n_input: 0\n", 0},
        {"n_input: 1000000\n", 1000000},
        {"n_input: 1000001\n", -1},
        {"n_input: -1\n", -1},
        {"n_input: 3x\n", -1},
        {"n_input: ''\n", -1},
        {"n_input: 99999999999999999999999\n", -1},
        {"n_input: [1]\n", -1},
        {"n_input: 2\nn_input: 3\n", -1},
        {"{ n_input: 2", -1},
    };
    for (const auto &[text, tests] : rows) {
        std::uint64_t read = 0;
        const char *reason = read_task_yaml(text, read);
        // Folds the reason and the count into one number, so a single comparison covers both; -1
        // cannot clash with a real count, which has no sign.
        EXPECT_EQ(reason == nullptr ? static_cast<long long>(read) : -1, tests) << text;
    }
    // Any plain value of n_input is enough to recognise the file, even x, which the reader then
    // refuses. A list as its value, or a list at the top, makes it some other file.
    EXPECT_TRUE(is_task_yaml("name: t\nn_input: x\n"));
    EXPECT_FALSE(is_task_yaml("name: t\ninput_count: 3\n"));
    EXPECT_FALSE(is_task_yaml("- n_input\n"));
    EXPECT_FALSE(is_task_yaml("n_input: [3]\n"));
}

// Patterns as ejudge takes them: test_pat over test_sfx over %03d.dat, and so for the answers;
// only the [problem] section counts.
TEST(ProblemCfg, NamesItsTestsByTheirPatterns)
{
    struct Row {
        const char *text;
        const char *test; // nullptr: refused
        // Left null in the rows that are refused, where it is never read.
        const char *answer = nullptr;
    };
    // A pattern wins over a suffix even when the suffix comes first, as the row with t%d.txt
    // shows, and a suffix only replaces the end of the default: %03d with .in gives %03d.in.
    // Inputs and answers are settled apart, so setting one leaves the other at its default.
    // Repeated comment lines are no repeated keys, but test_pat given twice is refused, as are
    // patterns without exactly one number.
    const Row rows[] = {
        {"[problem]\nshort_name = \"A\"\n", "%03d.dat", "%03d.ans"},
        {"[problem]\ntest_pat = \"%02d\"\ncorr_pat=\"%02d.a\"\nuse_corr\n", "%02d", "%02d.a"},
        {"[problem]\ntest_sfx = \".in\"\ncorr_sfx = \".out\"\n", "%03d.in", "%03d.out"},
        {"[problem]\ntest_sfx = \".in\"\ntest_pat = \"t%d.txt\"\n", "t%d.txt", "%03d.ans"},
        {"# ejudge\r\n[problem]\r\n  test_pat = %03d.tst  \r\n", "%03d.tst", "%03d.ans"},
        {"[tester]\ntest_pat = \"x%d\"\n[problem]\n", "%03d.dat", "%03d.ans"},
        {"[problem]\n# a note\n# a note\n; another\n; another\n", "%03d.dat", "%03d.ans"},
        {"[problem]\ntest_pat = \"%s\"\n", nullptr},
        {"[problem]\ntest_pat = \"%d%d\"\n", nullptr},
        {"[problem]\ncorr_pat = \"answer\"\n", nullptr},
        {"[problem]\ntest_pat = \"%03d\"\ntest_pat = \"%02d\"\n", nullptr},
    };
    for (const Row &row : rows) {
        ProblemCfg cfg;
        const char *reason = read_problem_cfg(row.text, cfg);
        EXPECT_EQ(reason == nullptr, row.test != nullptr) << row.text;
        // EXPECT_EQ above does not end the test when it fails, so both conditions are needed:
        // without the second, a text read against expectation would have its pattern compared with
        // a null pointer.
        if (reason == nullptr && row.test != nullptr) {
            EXPECT_EQ(cfg.test_pattern, row.test) << row.text;
            EXPECT_EQ(cfg.answer_pattern, row.answer) << row.text;
        }
    }
    EXPECT_TRUE(is_problem_cfg("[problem]\n"));
    // A repeated key does not stop the file from being recognised; the section's heading is what
    // counts, and a key called problem is no such heading.
    EXPECT_TRUE(is_problem_cfg("[problem]\na = 1\na = 2\n"));
    EXPECT_FALSE(is_problem_cfg("[tester]\ntest_pat = x\n"));
    EXPECT_FALSE(is_problem_cfg("problem = 1\n"));
}

// Each subtask's cases in turn, named where the first # of each pattern is; a case may be a
// number or a name.
TEST(DataYml, ListsItsSubtasksCasesInTurn)
{
    DataYml yml;
    // Only the first # is replaced, so data#.in# with case 1 gives data1.in#. The cases 1, 10, 2
    // keep the order they are written in, and a quoted '3' is the same as a bare one.
    ASSERT_EQ(read_data_yml("subtasks:\n- score: 30\n  cases: [1, 10, 2]\n- cases: [big, '3']\n"
                            "inputFile: 'data#.in#'\noutputFile: data#.out\n",
                            yml),
              nullptr);
    EXPECT_EQ(all(yml.cases), (std::vector<ListedCase>{{"data1.in#", "data1.out"},
                                                       {"data10.in#", "data10.out"},
                                                       {"data2.in#", "data2.out"},
                                                       {"databig.in#", "databig.out"},
                                                       {"data3.in#", "data3.out"}}));
    // lists() is asked with the case as written in the file, not with a file name. These checks
    // come before the loop below, which reads other texts into the same yml.
    EXPECT_TRUE(yml.lists("big"));
    EXPECT_FALSE(yml.lists("4"));
    // Refused in turn: no inputFile, no outputFile, a subtask without cases, a case that is itself
    // a list, and subtasks that are no list.
    for (const char *text : {"subtasks:\n- cases: [1]\noutputFile: a#\n",
                             "subtasks:\n- cases: [1]\ninputFile: a#\n",
                             "subtasks:\n- score: 1\ninputFile: a#\noutputFile: b#\n",
                             "subtasks:\n- cases: [[1]]\ninputFile: a#\noutputFile: b#\n",
                             "subtasks: 3\ninputFile: a#\noutputFile: b#\n"})
        EXPECT_NE(read_data_yml(text, yml), nullptr) << text;
    EXPECT_TRUE(is_data_yml("subtasks: []\n"));
    // Broken YAML that shows the key is still recognised, which leaves it to the reader to refuse.
    EXPECT_TRUE(is_data_yml("{ subtasks: ["));
    EXPECT_FALSE(is_data_yml("- subtasks\n"));
    EXPECT_FALSE(is_data_yml("subtasks: 3\n"));
}

// Subtasks by their ids, each one's cases as listed; a list of cases alone is one subtask.
TEST(ConfigYaml, ListsItsSubtasksByTheirIds)
{
    // A refusal comes back as a single made-up case that carries the reason, so an unexpected one
    // shows its text in the failed comparison. The cases are made here because config ends with
    // the call.
    const auto cases_of = [](const char *text) {
        ConfigYaml config;
        const char *reason = read_config_yaml(text, config);
        return reason != nullptr ? std::vector<ListedCase>{{"refused", reason}} : all(config.cases);
    };
    // Ids sort as numbers, 2 before 10, where text order would turn them round. Within a subtask
    // the order is the written one, so b.in stays ahead of a.in.
    EXPECT_EQ(cases_of("subtasks:\n- id: 10\n  cases: [{input: c.in, output: c.out}]\n"
                       "- id: 2\n  cases:\n  - {input: b.in, output: b.out}\n"
                       "  - {input: a.in, output: a.ans}\n"),
              (std::vector<ListedCase>{{"b.in", "b.out"}, {"a.in", "a.ans"}, {"c.in", "c.out"}}));
    // Without ids the subtasks keep the order they are written in.
    EXPECT_EQ(cases_of("subtasks:\n- cases: [{input: c.in, output: c.out}]\n"
                       "- cases: [{input: b.in, output: b.out}]\n"),
              (std::vector<ListedCase>{{"c.in", "c.out"}, {"b.in", "b.out"}}));
    EXPECT_EQ(cases_of("cases:\n- {input: 2.in, output: 2.out}\n- {input: 1.in, output: 1.out}\n"),
              (std::vector<ListedCase>{{"2.in", "2.out"}, {"1.in", "1.out"}}));
    // Refused in turn: an id on only some subtasks, an id that is no number, a case without its
    // output, a subtask without cases beside one that has them, and cases given both at the top
    // and through subtasks.
    for (const char *text :
         {"subtasks:\n- id: 1\n  cases: [{input: a, output: b}]\n- cases: [{input: c, output: d}]\n",
          "subtasks:\n- id: x\n  cases: [{input: a, output: b}]\n",
          "subtasks:\n- id: 1\n  cases: [{input: a}]\n",
          "subtasks:\n- cases: [{input: a, output: b}]\n- score: 3\n",
          "cases: [{input: a, output: b}]\nsubtasks: []\n"}) {
        ConfigYaml config;
        EXPECT_NE(read_config_yaml(text, config), nullptr) << text;
    }
    // Listing none, it leaves the cases to the judge's names.
    for (const char *text : {"time: 1s\n", "subtasks:\n- id: 1\n  score: 30\n", "cases: []\n"}) {
        ConfigYaml config;
        EXPECT_EQ(read_config_yaml(text, config), nullptr) << text;
        // Reading succeeds and by_name tells the caller to pair file names instead. A subtask
        // without cases is therefore fine as long as no other subtask lists any.
        EXPECT_TRUE(config.by_name) << text;
    }
    ConfigYaml config;
    ASSERT_EQ(read_config_yaml("cases: [{input: a.in, output: a.out}]\n", config), nullptr);
    EXPECT_TRUE(config.lists_input("a.in"));
    // a.out is named in the file, but as an output, and lists_input looks at inputs only.
    EXPECT_FALSE(config.lists_input("a.out"));
    EXPECT_TRUE(is_config_yaml("subtasks:\n- cases: [{input: a, output: b}]\n"));
    // Settings such as time or memory are enough without any cases, while an empty subtasks list
    // or a case lacking its output is not.
    EXPECT_TRUE(is_config_yaml("type: default\ntime: 1s\n"));
    EXPECT_TRUE(is_config_yaml("memory: 256m\n"));
    EXPECT_FALSE(is_config_yaml("subtasks: []\n"));
    EXPECT_FALSE(is_config_yaml("cases: [{input: a}]\n"));
    EXPECT_FALSE(is_config_yaml("server:\n  port: 80\n"));
}

// Where config.yaml lists none, the judge's four rules for names, tried in turn.
TEST(ConfigYaml, LeavesItsCasesToTheJudgesNames)
{
    struct Row {
        const char *name;
        std::vector<std::string> files;
        const char *refused;
        std::vector<ListedCase> cases;
        // The names left without a partner, compared in order; empty where a row does not give it.
        std::vector<std::string> unpaired = {};
    };
    // Where a1.out and a1.ans both exist, .out is taken and .ans is not reported as left over. In
    // 10_1.in the subtask is 10 and the case 1, so it follows 2-01.in. x.in2 comes before x.in10
    // although those go by name, so digits within names compare as numbers. An input without an
    // answer and an answer without an input are both reported, but a name like notes.md is not. An
    // input of 252 + 3 = 255 bytes is paired; one of 256 is left over.
    const std::vector<Row> rows = {
        {"by the last number, the first answer tried",
         {"a10.in", "a10.out", "a2.in", "a2.ans", "a1.in", "a1.out", "a1.ans"}, nullptr,
         {{"a1.in", "a1.out"}, {"a2.in", "a2.ans"}, {"a10.in", "a10.out"}}},
        {"a subtask before the last - or _, by its number",
         {"2-01.in", "2-01.out", "1-02.in", "1-02.out", "10_1.in", "10_1.out", "1-01.in", "1-01.out",
          "0-5.in", "0-5.out"},
         nullptr,
         {{"0-5.in", "0-5.out"}, {"1-01.in", "1-01.out"}, {"1-02.in", "1-02.out"},
          {"2-01.in", "2-01.out"}, {"10_1.in", "10_1.out"}}},
        {"inputN.txt with outputN.txt",
         {"input10.txt", "output10.txt", "input3.txt", "output3.txt"}, nullptr,
         {{"input3.txt", "output3.txt"}, {"input10.txt", "output10.txt"}}},
        {"capitals", {"A1.IN", "A1.OUT", "b2.in.txt", "b2.ans.txt"}, nullptr,
         {{"A1.IN", "A1.OUT"}, {"b2.in.txt", "b2.ans.txt"}}},
        {"x.inN with x.ouN or x.outN, by name: capitals first",
         {"x.in10", "x.out10", "x.in2", "x.ou2", "Y.IN1", "Y.OU1"}, nullptr,
         {{"Y.IN1", "Y.OU1"}, {"x.in2", "x.ou2"}, {"x.in10", "x.out10"}}},
        {"in input/ and output/", {"input/a.in1", "output/a.ou1", "input/2-1.in", "input/2-1.out"},
         nullptr, {{"input/a.in1", "output/a.ou1"}, {"input/2-1.in", "input/2-1.out"}}},
        {"N-NAME.in by N, beside a name that ends in its number",
         {"10-big.in", "10-big.out", "2_small.in", "2_small.ans", "3.in", "3.out"}, nullptr,
         {{"2_small.in", "2_small.ans"}, {"3.in", "3.out"}, {"10-big.in", "10-big.out"}}},
        {"one number, by name as the judge sorts names",
         {"b1.in", "b1.out", "a01.in", "a01.out", "a1.in", "a1.out"}, nullptr,
         {{"a01.in", "a01.out"}, {"a1.in", "a1.out"}, {"b1.in", "b1.out"}}},
        {"an input without its answer, an answer alone, an input of no rule",
         {"7.in", "output3.txt", "1.in", "1.out", "notes.md", "big.in"}, nullptr, {{"1.in", "1.out"}},
         {"7.in", "output3.txt", "big.in"}},
        {"a name no file system holds",
         {std::string(252, '1') + ".in", std::string(252, '1') + ".out", std::string(253, '1') + ".in",
          std::string(253, '1') + ".out"},
         nullptr, {{std::string(252, '1') + ".in", std::string(252, '1') + ".out"}},
         {std::string(253, '1') + ".in"}},
        {"numbered cases beside x.inN", {"a1.in", "a1.out", "x.in2", "x.ou2"},
         "its names number some cases of a subtask and give others as NAME.inN, which leaves "
         "their order open",
         {}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Both lists are filled by the call, and are new for each row so that the comparison sees
        // this row's names alone.
        std::vector<ListedCase> cases;
        std::vector<std::string> unpaired;
        EXPECT_STREQ(hydro_cases_by_name(row.files, cases, unpaired), row.refused);
        if (row.refused != nullptr)
            continue;
        EXPECT_EQ(cases, row.cases);
        EXPECT_EQ(unpaired, row.unpaired);
    }
}

// A problem.json is recognised by an object at the top whose name is a string.
TEST(ProblemJson, IsKnownByItsName)
{
    EXPECT_TRUE(is_problem_json(R"({"name": "aplusb", "type": "Batch"})"));
    EXPECT_FALSE(is_problem_json(R"({"name": 3})"));
    EXPECT_FALSE(is_problem_json(R"(["name"])"));
    // 2,000 open brackets have to come back as a plain false, without the depth bringing down the
    // parser.
    EXPECT_FALSE(is_problem_json(std::string(2000, '[')));
    // A damaged object is not recognised, unlike damaged YAML, which is_init_yml and is_data_yml
    // let through to their readers.
    EXPECT_FALSE(is_problem_json("{\"name\": \"x\""));
}

} // namespace
