#pragma once

#include "natural_order.h"

#include <vector>

/// What the command line asks for.
enum class Action {
    convert,         ///< the run, in `folder` if one is given
    help,            ///< print the usage
    version,         ///< print the name and version
    unknown_option,  ///< `word` is an option the tool does not know
    too_many_folders, ///< `word` is a second folder
    two_modes,        ///< `word` names two modes given together
    no_output,        ///< -o or --output without its folder; --check without -o
    bad_order,        ///< `word` is no order --order knows, or is missing
    order_not_taken   ///< --order with a run that takes none
};

struct Request {
    Action action = Action::convert;
    bool dry_run = false;         ///< -n, --dry-run: change nothing, list what would be done
    bool verbose = false;         ///< -v, --verbose: list each rename made, as it happens
    bool all = false;             ///< -a, --all: every case, whatever its name; no count read
    bool restore = false;         ///< --restore: every converted case back to its old name
    bool check = false;           ///< --check: with -o, OUT compared with what -o would write
    const char *output = nullptr; ///< -o, --output: the folder to copy the cases into
    const char *order = nullptr;  ///< --order: "natural" or "text"; nullptr where not given
    NameOrder name_order = NameOrder::natural;
    std::vector<const char *> folders; ///< every folder given, in order; several only with -o
    const char *folder = nullptr; ///< the folder to work in; nullptr for the current one
    const char *word = nullptr;   ///< the word that made the command line wrong
};

/// Reads the words in order. Up to `--`, the first of a help option (`--help`, `-h`, and `/?`
/// on Windows), `--version` or an unknown option (any other word starting with `-`, but `-n`,
/// `--dry-run`, `-v`, `--verbose`, `-a`, `--all`, `--restore`, `--check`, `-o OUT`, `--output OUT`,
/// `--output=OUT`, `--order ORDER` and `--order=ORDER`) decides. Any other word, and every word after `--`, is a folder; one at
/// most, but with -o.
Request read_command_line(int argc, const char *const *argv);

/// Answers a request that is not a run: prints the usage or the version to standard output,
/// or reports a wrong command line. Returns the exit status.
int answer(const Request &request);

/// Enters the request's folder, if it names one; reports a failure, with a hint where the
/// folder looks like a count. Returns whether the run may go on.
bool enter_requested_folder(const Request &request);

/// The whole program, given its command line as UTF-8 words. Returns the exit status.
int run_program(int argc, const char *const *argv);
