#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// What a package's own files say of its cases: problem.xml, init.yml, problem.json,
// problem.conf, task.yaml, problem.cfg, data.yml and config.yaml, each read from a stranger's text, whole and bounded, by a
// library made for its format.

/// The most bytes a package's own file is read to: many times more than any real one holds.
constexpr std::uint64_t kMostMarkerBytes = 1U << 20;

/// The most cases a package's own file may list: as many as -o takes from any folder.
constexpr std::uint64_t kMostListed = 1000000;

/// Whether `digits` is a count a package's own file may give: decimal digits alone, up to
/// kMostListed; into `count`.
bool read_listed_count(std::string_view digits, std::uint64_t &count);

/// A case a package's file names: its input's path and its answer's, "/" between folders,
/// from the folder the file is in.
struct ListedCase {
    std::string input;
    std::string answer;
    bool operator==(const ListedCase &) const = default;
};

/// The cases a package's own file lists, each made as it is looked for: memory grows with the
/// cases that are there, never with how many a file claims.
struct ListedCases {
    std::uint64_t count = 0;
    /// Makes case `i`, from 0 and below count, into `c`.
    std::function<void(std::uint64_t i, ListedCase &c)> make;
};

/// `cases`, made already, as ListedCases.
ListedCases listed_cases(std::vector<ListedCase> cases);

/// The testset "tests" of a Polygon package's problem.xml.
struct ProblemXml {
    bool found = false; ///< whether it lists the testset with its count and both patterns
    std::uint64_t count = 0;
    std::string input_pattern;  ///< "tests/%02d"
    std::string answer_pattern; ///< "tests/%02d.a"
};

/// Reads a problem.xml, `text`, into `xml`. Returns nullptr, or why it is no XML to read.
/// No entity beyond XML's own is expanded, no file beyond it loaded, no depth past 100
/// elements read.
const char *read_problem_xml(std::string_view text, ProblemXml &xml);

/// The path of test `number` by `pattern`, one printf conversion %d or %0Nd (N up to 9)
/// among other characters, %% for a % of its own, into `path`. Returns false where the
/// pattern is none such.
bool test_path(std::string_view pattern, std::uint64_t number, std::string &path);

/// A DMOJ problem's init.yml, as far as its cases go.
struct InitYml {
    std::string archive;            ///< the zip its files are in, a path from its folder; ""
    ListedCases cases;              ///< pretest_test_cases', then test_cases', each batch's in turn
    bool listed = false;            ///< whether test_cases is a list
    bool generated = false;         ///< a case lacks a file and a generator makes it
    bool own_format = false;        ///< test_cases gives input_format or output_format
    std::string input_format;       ///< test_cases' input_format, "" where it gives none
    std::string output_format;      ///< test_cases' output_format, "" where it gives none
    std::string lacking;            ///< a case without its input or answer, as "case 3"
};

/// Whether `text` is a DMOJ problem's init.yml: a YAML mapping whose test_cases is a list of
/// mappings, or that names an archive; or no YAML document that can be read, which its reader
/// refuses rather than guess the cases from their names.
bool is_init_yml(std::string_view text);

/// Reads an init.yml, `text`, into `yml`. Returns nullptr, or why it cannot be read. Aliases
/// are followed without copies, nesting past 64 levels refused, more than kMostListed cases
/// refused, and so are a key given twice in one mapping and a merge key (<<).
const char *read_init_yml(std::string_view text, InitYml &yml);

/// The longest name match_archive_names matches.
constexpr std::size_t kLongestMatched = 255;

/// The cases of an archive whose init.yml lists none, from the archive's `names` (in the order
/// it holds them), into `cases`, as the judge matches them: by the init.yml's `input_format` and
/// `output_format` where it gives them ("" where not), else by the judge's own, by which an
/// input's name holds "in", an answer's "out", and both end in the case's number, after the
/// number of its batch where it has one. The batches and the cases without one by their id, the
/// named ones before the numbered, each batch's cases by their id. A case without one of its
/// files has it "". Names longer than kLongestMatched are passed over. Returns "", or why they
/// are refused: a pattern that cannot be matched or has no group case; two names for one
/// case's input or answer, of which the judge would take the one it met last; a batch whose
/// cases the judge cannot order.
std::string match_archive_names(const std::vector<std::string> &names,
                                std::vector<ListedCase> &cases,
                                std::string_view input_format = {},
                                std::string_view output_format = {});

/// match_archive_names a name at a time: memory grows with the names that match, never with
/// the archive's others.
class ArchiveMatcher {
  public:
    ArchiveMatcher();
    ~ArchiveMatcher();
    ArchiveMatcher(const ArchiveMatcher &) = delete;
    ArchiveMatcher &operator=(const ArchiveMatcher &) = delete;

    /// Matches by `input_format` and `output_format`, each "" for the judge's own; before any
    /// name is added. Returns "", or why they cannot be matched with.
    std::string use(std::string_view input_format, std::string_view output_format);
    /// Matches the next name. Returns "", or why the names are refused.
    std::string add(const std::string &name);
    /// The cases matched, in the judge's order, into `cases`. Returns "", or why the names
    /// are refused.
    std::string finish(std::vector<ListedCase> &cases) const;

  private:
    struct Groups;
    std::unique_ptr<Groups> groups_;
};

/// Whether `text` is a TPS task's problem.json: a JSON object whose "name" is a string.
bool is_problem_json(std::string_view text);

/// Whether `text` is a CMS task's task.yaml of the italy_yaml layout: a YAML mapping that gives
/// n_input, whatever its value.
bool is_task_yaml(std::string_view text);

/// Reads a task.yaml, `text`: how many tests its n_input counts, into `tests`. Returns
/// nullptr, or why it cannot be read, a count past kMostListed among them.
const char *read_task_yaml(std::string_view text, std::uint64_t &tests);

/// An ejudge problem's problem.cfg, as far as its tests go: the patterns of a test's file and
/// its answer's, in tests/.
struct ProblemCfg {
    std::string test_pattern;   ///< test_pat, else %03d with test_sfx, else %03d.dat
    std::string answer_pattern; ///< corr_pat, else %03d with corr_sfx, else %03d.ans
};

/// Whether `text` is an ejudge problem.cfg: it has a [problem] section, or cannot be read, which
/// its reader refuses rather than guess its tests from their names.
bool is_problem_cfg(std::string_view text);

/// Reads a problem.cfg, `text`, into `cfg`: its [problem] section's lines of a key, "=" and a
/// value (quoted or not), or a flag alone. Returns nullptr, or why it cannot be read: a key
/// given twice, or a pattern that is not test_path's.
const char *read_problem_cfg(std::string_view text, ProblemCfg &cfg);

/// A SYZOJ problem's data.yml, as far as its cases go.
struct DataYml {
    std::string input_pattern;  ///< inputFile: "data#.in", the case where the first # is
    std::string answer_pattern; ///< outputFile
    ListedCases cases;          ///< each subtask's cases in turn, in the order listed
    std::function<bool(std::string_view id)> lists; ///< whether the case `id` is listed
};

/// Whether `text` is a SYZOJ data.yml: a YAML mapping whose subtasks is a list; or no YAML
/// document that can be read, which its reader refuses rather than guess the cases from their
/// names.
bool is_data_yml(std::string_view text);

/// Reads a data.yml, `text`, into `yml`. Returns nullptr, or why it cannot be read: no
/// inputFile or outputFile, a subtask without its list of cases, a case that is no scalar,
/// more than kMostListed cases, or YAML that parse_yaml refuses.
const char *read_data_yml(std::string_view text, DataYml &yml);

/// A Hydro problem's config.yaml, as far as its cases go.
struct ConfigYaml {
    bool by_name = false; ///< it lists no case: the judge takes them by their names
    ListedCases cases;    ///< each subtask's cases in turn, the subtasks by their ids
    std::function<bool(std::string_view path)> lists_input; ///< whether it lists `path` as an input
};

/// Whether `text` is a Hydro config.yaml: a YAML mapping that gives a key of a Hydro problem's
/// settings (time, memory, checker_type, checker, interactor, judge_extra_files or
/// user_extra_files), or whose cases, or each of whose subtasks' cases, is a list of mappings
/// that give input and output.
bool is_config_yaml(std::string_view text);

/// Reads a config.yaml, `text`, into `config`. Returns nullptr, or why it cannot be read: both
/// cases and subtasks, a case without its input or output, a subtask without cases beside
/// others with some, a subtask's id that is no number, ids given by some subtasks and not by
/// others, more than kMostListed cases, or YAML that parse_yaml refuses. One that lists no
/// case (none, or empty lists) is read as by_name.
const char *read_config_yaml(std::string_view text, ConfigYaml &config);

/// The cases of a Hydro problem's test data whose config.yaml lists none, by the judge's rules
/// for names, from `files`: the names of its folder's files, and input/NAME and output/NAME of
/// those of its input/ and output/. NAME.in (or .txt, .in.txt) with NAME.out, .ans or their
/// .txt forms, NAME's "input" made "output" where that is there; x.inN with x.ouN or x.outN;
/// S-N.in; N-NAME.in. The subtask is the number before the last - or _ of the first rule and of
/// S-N, else 1; the case is the last number, or for x.inN none. Into `cases`, the subtasks by
/// their number, each one's cases by their number, those of one number (or of none) by name as
/// the judge sorts them: runs of digits by their number. Into `unpaired`, the names a rule
/// takes for an input's, or ending in .in, that are no case's input or answer. Returns nullptr, or why
/// the order is left open: a subtask with cases numbered and cases x.inN, whose order the
/// judge's sort leaves to chance. A name longer than 255 bytes, which no file system holds, is
/// no case.
const char *hydro_cases_by_name(const std::vector<std::string> &files,
                                std::vector<ListedCase> &cases, std::vector<std::string> &unpaired);

/// A UOJ package's problem.conf: lines of a key and its value.
struct ProblemConf {
    std::uint64_t tests = 0;        ///< n_tests
    std::uint64_t extra_tests = 0;  ///< n_ex_tests
    std::string input_pre, input_suf, output_pre, output_suf;
};

/// Whether `text` gives n_tests, whatever its value, as only UOJ's problem.conf does: one that
/// read_problem_conf cannot read is its reader's to refuse.
bool gives_tests(std::string_view text);

/// Reads a problem.conf, `text`, into `conf`. Returns whether it holds n_tests and the four
/// names, each number within kMostListed.
bool read_problem_conf(std::string_view text, ProblemConf &conf);

/// The cases of `conf`: n_tests, then the n_ex_tests extra ones, as UOJ judges them.
ListedCases problem_conf_cases(const ProblemConf &conf);
