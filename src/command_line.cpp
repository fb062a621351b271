/*
 * Turns the words of the command line into a Request and either answers it on the spot or starts
 * the run it asks for. read_command_line only sorts and judges the words: it prints nothing and
 * opens nothing. run_program passes its result on: any action but convert goes to answer, and only
 * convert goes on to prepare the process, fill RunOptions and pick one run. The Request keeps
 * pointers into argv rather than copies, so argv must outlive it. A wrong command line therefore
 * ends in kExitUsage before any folder is entered.
 */
#include "command_line.h"

#include "all_cases.h"
#include "check.h"
#include "conversion.h"
#include "folder.h"
#include "output.h"
#include "package_formats.h"
#include "restore.h"
#include "run_common.h"
#include "process.h"
#include "stdout_file.h"

#include <cerrno>
#include <cstdio>
#include <string>
#include <string_view>

#ifndef CASECONV_VERSION
#error "CASECONV_VERSION comes from project(VERSION)"
#endif

// Works in two stages: the loop collects the words and returns early where one word settles the
// matter, then the chain below it judges the combination. The chain's order is the precedence of
// the complaints, since only its first match is reported: `A B --check` is told about the second
// folder B, not about the missing -o.
Request read_command_line(int argc, const char *const *argv)
{
    Request request;
    bool options = true;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (options && arg == "--") {
            // The word itself is dropped, and as every test needs `options`, a second -- falls
            // through to the last branch and is a folder of that name.
            options = false;
        } else if (options && (arg == "--help" || arg == "-h" || is_native_help_option(arg))) {
            // Returning here leaves the later words unread, so `--help --x` prints the help and
            // does not complain of --x.
            request.action = Action::help;
            return request;
        } else if (options && arg == "--version") {
            request.action = Action::version;
            return request;
        } else if (options && (arg == "-n" || arg == "--dry-run")) {
            request.dry_run = true;
        } else if (options && (arg == "-v" || arg == "--verbose")) {
            request.verbose = true;
        } else if (options && (arg == "-a" || arg == "--all")) {
            request.all = true;
        } else if (options && arg == "--restore") {
            request.restore = true;
        } else if (options && arg == "--check") {
            request.check = true;
        } else if (options && (arg == "-o" || arg == "--output")) {
            // With nothing after it, reading the next word would run past the argc words. argv[i]
            // is kept as typed, so the message names -o or --output, whichever was used.
            if (i + 1 == argc) {
                request.action = Action::no_output;
                request.word = argv[i];
                return request;
            }
            // The next word is taken whatever it looks like, so `-o -n` names a folder -n and asks
            // for no dry run. Moving i on keeps the loop from reading that word again as a FOLDER.
            request.output = argv[++i];
        } else if (options && arg.rfind("--output=", 0) == 0) {
            // Points into the same word behind its first 9 characters, so `--output=out` leaves
            // out, still ended by the word's own NUL.
            request.output = argv[i] + std::string_view("--output=").size();
        } else if (options && arg == "--order") {
            if (i + 1 == argc) {
                request.action = Action::bad_order;
                // answer looks at the first character of the word for bad_order, so it must be set
                // here and not left null.
                request.word = "";
                return request;
            }
            request.order = argv[++i];
        } else if (options && arg.rfind("--order=", 0) == 0) {
            // A bare `--order=` leaves a pointer to the word's closing NUL; that is neither
            // natural nor text, so the check of the order below refuses it.
            request.order = argv[i] + std::string_view("--order=").size();
        } else if (options && !arg.empty() && arg.front() == '-') {
            // Must stay behind every known option, as it takes whatever else begins with a dash: a
            // lone - and joined letters such as -nv end here too. The test for an empty word comes
            // before front(), which needs at least one character.
            request.action = Action::unknown_option;
            request.word = argv[i];
            return request;
        } else {
            request.folders.push_back(argv[i]);
        }
    }
    if (!request.folders.empty())
        request.folder = request.folders.front();
    // A later help, version or unknown option still decides, so a second folder only now.
    if (request.folders.size() > 1 && request.output == nullptr) {
        // Several folders are fine with -o, in whatever order the two were typed, which is why
        // this waits for the end of the loop. The word is the second folder, however many follow.
        request.action = Action::too_many_folders;
        request.word = request.folders[1];
    } else if (request.check && (request.dry_run || request.restore || request.all)) {
        // Stands before the --restore branch, so --check with --restore is named as such even
        // where -o is given too. Where several modes clash, the first in the order -n, --restore,
        // --all is named.
        request.action = Action::two_modes;
        request.word = request.dry_run ? "--check and -n" : request.restore ? "--check and --restore"
                                                                            : "--check and --all";
    } else if (request.check && request.output == nullptr) {
        // Here the word is the option that lacks its partner; answer goes by request.check to
        // choose the wording.
        request.action = Action::no_output;
        request.word = "--check";
    } else if (request.restore && (request.all || request.output != nullptr)) {
        request.action = Action::two_modes;
        request.word = request.all ? "--all and --restore" : "-o and --restore";
    } else if (request.order != nullptr) {
        const std::string_view order = request.order;
        // Anything but text becomes natural for the moment; a word that is neither is turned into
        // bad_order just below, so that value reaches no run.
        request.name_order = order == "text" ? NameOrder::text : NameOrder::natural;
        if (order != "natural" && order != "text") {
            request.action = Action::bad_order;
            request.word = request.order;
        } else if (!request.all && request.output == nullptr) {
            // A known order still needs a run that sorts names: `--restore --order text` ends here
            // with the word --restore, and a plain `--order text` with the words for a run by
            // count.
            request.action = Action::order_not_taken;
            request.word = request.restore ? "--restore" : "a run by count";
        }
    }
    return request;
}

namespace {

// `text` as lines of the help's option column: each indented, none past 80 columns.
std::string wrapped(std::string_view text)
{
    constexpr std::string_view kIndent = "                  ";
    constexpr std::size_t kWidth = 80;
    std::string lines;
    // A line no longer than the indent holds no word yet; both tests on its size below rely on
    // that.
    std::string line(kIndent);
    while (!text.empty()) {
        // At the last word there is no space: substr then takes all that is left, and
        // remove_prefix empties the text, which ends the loop. Otherwise the space goes with the
        // word.
        const std::size_t space = text.find(' ');
        const std::string_view word = text.substr(0, space);
        text.remove_prefix(space == std::string_view::npos ? text.size() : space + 1);
        // The 1 stands for the space before the word: a line of 74 characters takes a word of 5
        // and is then 80 long, while a word of 6 starts the next line. The first word of a line is
        // not measured, so one too long by itself stays whole.
        if (line.size() > kIndent.size() && line.size() + 1 + word.size() > kWidth) {
            lines.append(line).append("\n");
            line = kIndent;
        }
        line.append(line.size() > kIndent.size() ? " " : "").append(word);
    }
    // The last line is still held back when the loop ends, so it is added here.
    return lines.append(line).append("\n");
}

// The messages the usage shows, one line each on standard error.
constexpr const char *kMessagesHelp =
        "Messages, one line each on standard error:\n"
        "  caseconv: ren 05.in .5.in: REASON\n"
        "  caseconv: cannot write .info: REASON\n"
        "  caseconv: FOLDER holds none of the 12 cases: .info not written\n"
        "  caseconv: FOLDER holds 12 cases named from 1.in and 1.ans, not 01.in and 01.ans:\n"
        "            nothing renamed; caseconv --all converts them\n"
        "  caseconv: 7.in: no answer file 7.ans or 7.out: left as it is\n"
        "  caseconv: ren .12.in r-7.in: r-7.in is taken: .12.in left as it is\n"
        "  caseconv: FOLDER holds no converted case: nothing restored\n"
        "  caseconv: a/x.in: leads outside the folders given: case left out\n"
        "  caseconv: count 12 may be short: 13.in is here too   (status unchanged)\n"
        "  caseconv: cannot enter FOLDER: REASON\n"
        "  caseconv: unknown option --x: see caseconv --help\n"
        "  caseconv: second folder B: one folder at most\n"
        "  caseconv: expected the number of cases on standard input\n"
        "  caseconv: case count out of range: 99999999999\n"
        "  caseconv: cannot write to standard output: REASON\n";

// One printf writes the whole usage, so the arguments must follow the order of the placeholders,
// and a percent sign meant as text is doubled. The wrapped text and the messages bring their own
// final newline, so their placeholders have none. The result is dropped because answer looks at
// the stream afterwards.
void print_help()
{
    (void)std::printf(
        "Usage: echo COUNT | caseconv [-n | -v] [FOLDER]\n"
        "       caseconv --all [-n | -v] [--order natural|text] [FOLDER]\n"
        "       caseconv --restore [-n | -v] [FOLDER]\n"
        "       caseconv -o OUT [-n | -v] [--order natural|text] [FOLDER...]\n"
        "       caseconv --check -o OUT [-v] [--order natural|text] [FOLDER...]\n"
        "Renames the COUNT numbered test cases in FOLDER (the current folder if none is\n"
        "given) to the dotted layout, one at a time in ascending order, never replacing a\n"
        "file, then writes .info there: COUNT and 1000.\n"
        "Case i's input file is named i, zero-padded to at least two digits, then .in\n"
        "(01.in, 12.in, 100.in), and becomes a dot, i, then .in (.1.in); its answer file\n"
        "(01.ans) becomes .1.out. A count below 1 renames nothing.\n"
        "%s\n"
        "COUNT is read from standard input as C's scanf(\"%%d\") reads it: +4 is 4, 5x is 5,\n"
        "7 9 is 7. At a terminal the tool asks for it; %s cancels.\n"
        "\n"
        "  -a, --all       convert every case in FOLDER, whatever its name: NAME.in with\n"
        "                  NAME.ans (or NAME.out), in natural name order (2 before 10),\n"
        "                  numbered after the highest .N.in already there; the names are\n"
        "                  kept in .caseconv-names, which a later --all finishes and adds to.\n"
        "                  No count is read\n"
        "  --restore       put every converted case in FOLDER back under the name it had:\n"
        "                  the one .caseconv-names lists, or NN.in and NN.ans; then remove\n"
        "                  .caseconv-names and caseconv's .info. A taken name is told and\n"
        "                  left. To replace one case: --restore, change it, --all again.\n"
        "                  No count is read\n"
        "  -o, --output OUT  copy the cases of every FOLDER into the folder OUT, numbered\n"
        "                  through, each FOLDER in the order given and read by what it\n"
        "                  holds: a package's root by its layout (a Kattis package's\n"
        "                  data/sample, then data/secret), or its files, then its\n"
        "                  subfolders'.\n"
        "%s"
        "                  A FOLDER.zip, .tar.gz, .tgz or .tar is read as the folder it\n"
        "                  holds; input and output given alone, as the package they\n"
        "                  make. The FOLDERs are not changed.\n"
        "                  OUT is made, or must be empty or made by -o of the same\n"
        "                  FOLDERs: then only what changed is copied again. An OUT\n"
        "                  ending in .zip is written as one zip, the same bytes for the\n"
        "                  same cases, for a given version. No count is read\n"
        "  --check         with -o, before you upload: compare OUT, byte for byte, with\n"
        "                  what the same -o would write, and write nothing. Each\n"
        "                  difference is a line (status 1; 2 where OUT or a case cannot\n"
        "                  be read); so is each kind of file a judge may read otherwise:\n"
        "                  CR LF line ends, a byte-order mark, bytes that are not UTF-8,\n"
        "                  an empty file, no final newline (the status unchanged)\n"
        "  --order ORDER   with --all and -o: natural (2 before 10) or text (10 before\n"
        "                  2), for the cases and the subfolders; the default is natural\n"
        "                  for --all, and for -o each package's own judge's order\n"
        "  -n, --dry-run   change nothing: list the renames and the .info the run would\n"
        "                  make, and report what it would report\n"
        "  -v, --verbose   list each rename made, and the .info written, as they happen,\n"
        "                  in the dry run's words\n"
        "  %s  print this help and exit\n"
        "  --version       print the version and exit\n"
        "  --              end of the options: a FOLDER after it may begin with -\n"
        "\n"
        "Exit status:\n"
        "  %d  every case file has its new name (renamed now or before), .info written\n"
        "  %d  the count was read and something failed; each failure was reported\n"
        "  %d  nothing was touched: a wrong command line, no count, a count outside\n"
        "     -2147483648..2147483647, cases named otherwise than the count expects (or\n"
        "     numbered from 00), or a .caseconv-names that is not caseconv's\n"
        "\n"
        "%s"
        "%s\n"
        "\n"
        "%s\n",
        kDotNote, kCancelKeys, wrapped("-o reads " + layouts_read() + ".").c_str(), kHelpOptions,
        kExitOk, kExitFailed, kExitUsage, kMessagesHelp, kDiskNote, kManual);
}

bool is_digits(std::string_view word)
{
    // An empty word has no wrong character either, so it is ruled out first. A sign counts as no
    // digit: +4 gets no hint.
    return !word.empty() && word.find_first_not_of("0123456789") == std::string_view::npos;
}

// A word of digits was meant as the count, wherever it stands, where the run reads one.
std::string count_hint(const Request &request, std::string_view word)
{
    // An empty string lets the callers append the hint without a test of their own.
    if (request.all || request.restore || request.output != nullptr || !is_digits(word))
        return {};
    // For `caseconv 12` this gives: (the count is read from standard input: echo 12 | caseconv).
    return std::string(" (the count is read from standard input: echo ").append(word).append(
        " | caseconv)");
}

} // namespace

// A wrong command line returns from inside the switch; help and version leave it by break, to
// reach the check of standard output at the end.
int answer(const Request &request)
{
    switch (request.action) {
    case Action::unknown_option:
        report_error(std::string("unknown option ") + request.word, "see caseconv --help");
        return kExitUsage;
    case Action::too_many_folders:
        report_error(std::string("second folder ") + request.word,
                     std::string("one folder at most") + count_hint(request, request.word));
        return kExitUsage;
    case Action::two_modes:
        report_error(request.word, "one at a time");
        return kExitUsage;
    case Action::no_output:
        // Two mistakes share this action: --check without any -o, and an -o that ends the line.
        // Where --check was read before such an -o, its own form is shown.
        if (request.check)
            report_error("--check needs -o OUT", "caseconv --check -o OUT [FOLDER...]");
        else
            report_error(std::string(request.word) + " needs a folder", "caseconv -o OUT [FOLDER...]");
        return kExitUsage;
    case Action::bad_order:
        report_error(*request.word == '\0' ? std::string("--order needs an order")
                                           : std::string("unknown order ") + request.word,
                     "--order natural or --order text");
        return kExitUsage;
    case Action::order_not_taken:
        report_error(std::string("--order with ") + request.word,
                     std::string("only --all and -o take an order; ") +
                         (request.restore ? "--restore puts back the names it kept"
                                          : "a run by count goes by the count"));
        return kExitUsage;
    case Action::version:
        (void)std::fputs("caseconv " CASECONV_VERSION "\n", stdout);
        break;
    case Action::help:
        print_help();
        break;
    case Action::convert: // a run, which main starts itself
        return kExitOk;
    }
    // A write that failed before the last one (a help longer than the buffer) leaves its mark
    // on the stream, not on the flush.
    if (std::fflush(stdout) == 0 && std::ferror(stdout) == 0)
        return kExitOk;
    // Help or a version that did not get out counts as a failure, so output sent to a full disk
    // does not end in kExitOk.
    report_error("cannot write to standard output", stdout_failure_reason(errno));
    return kExitFailed;
}

// The runs that follow name their files without a folder, such as 01.in, so this must succeed
// before one starts. With no folder given, the current one is kept.
bool enter_requested_folder(const Request &request)
{
    if (request.folder == nullptr)
        return true;
    const char *reason = enter_folder(request.folder);
    if (reason == nullptr)
        return true;
    // A count typed as an argument, as in `caseconv 12`, was read as a folder and usually fails
    // here, hence the hint.
    report_error(std::string("cannot enter ") + request.folder,
                 reason + count_hint(request, request.folder));
    return false;
}

int run_program(int argc, const char *const *argv)
{
    const Request request = read_command_line(argc, argv);
    if (request.action != Action::convert)
        return answer(request);
    prepare_process();
    // The values are given by position and must keep the order of RunOptions' members. The last
    // one tells a typed `--order natural` from the default, which name_order alone cannot show;
    // for -o the default is each package's own order.
    RunOptions options{request.dry_run, request.verbose, request.name_order, {}, {},
                       request.order != nullptr};
    if (request.folder != nullptr && request.output == nullptr)
        options.folder = tidy_path(request.folder);
    // Only --all shows paths beyond its folder, of links elsewhere in its package.
    if (request.all)
        (void)resolve_path(".", options.started_in);
    // Must come before the test of output: a check has an output as well, and would otherwise
    // start the run that writes OUT.
    if (request.check)
        return run_check(request.output, request.folders, options);
    if (request.output != nullptr)
        return run_output(request.output, request.folders, options);
    // Entering waits until here because the path of "." above is meant to be the folder the
    // program was started in. The -o and --check runs have returned by now, so they take their
    // paths from the starting folder.
    if (!enter_requested_folder(request))
        return kExitUsage;
    if (request.restore)
        return run_restore(options);
    // Only the run by count is handed standard input.
    return request.all ? run_all(options) : run_conversion(stdin, options);
}
