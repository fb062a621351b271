#pragma once

#include "natural_order.h"
#include "rename_noreplace.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

/// Exit statuses: the run's whole outcome.
constexpr int kExitOk = 0;     ///< every file of the count has its new name; .info was written
constexpr int kExitFailed = 1; ///< the count was read and something failed, and was reported
constexpr int kExitUsage = 2;  ///< nothing touched: a wrong command line, or no usable count

/// `text` as one line shows it safely: each control character as "?", and where it is longer
/// than 1,024 bytes, its first and last bytes with "..." between them.
std::string shown_safely(std::string_view text);

/// Prints "caseconv: <what>: <reason>" (or "caseconv: <what>" without a reason) as one line on
/// standard error, in one write (see write_error_line). `reason` is UTF-8. The only place the
/// program prints.
void report_error(std::string_view what, std::string_view reason);

/// "1 ONE" or "N MANY": "1 file", "3 files".
std::string count_text(std::size_t n, std::string_view one, std::string_view many);

/// "1 case" or "N cases", as every line that counts says it.
std::string cases_text(std::size_t n);

/// "a, b, c and 17 more": the first `named` of `first`, the first names of `total` in all, as
/// every line that names a few of many says it.
std::string first_and_more(const std::vector<std::string> &first, std::uint64_t total,
                           std::size_t named);

/// How a run goes; both list on standard output, in the same words.
struct RunOptions {
    bool dry_run = false; ///< change nothing: list what the run would do
    bool verbose = false; ///< list each rename made, and .info written, as it happens
    NameOrder order = NameOrder::natural; ///< of the cases of --all and -o, and of subfolders
    std::string folder;   ///< the FOLDER as typed, tidied, for paths in hints; "" for none
    std::string started_in; ///< the full path of the folder the tool was started in
    bool order_given = false; ///< --order was given, over a package's own order
};

/// How the steps of a run have gone so far, each failure told once, where it happens, through
/// report_error: whether the run goes on, and the exit status it has earned.
class RunOutcome {
  public:
    /// The run goes no further: "what: why" told, and the run ends with `status`. Only the
    /// first refusal is told; a later one changes nothing.
    void refuse(std::string_view what, std::string_view why, int status = kExitUsage);
    /// Something failed, told as "what: why" (`what` alone where `why` is empty); the run goes
    /// on, and ends with kExitFailed at best.
    void fail(std::string_view what, std::string_view why);
    /// Something failed that was told already: a line listed that did not reach its reader.
    void failed();
    /// Lists `text` as list_line does; a failure to write it counts as failed.
    void list(std::string_view text, const RunOptions &options);

    bool refused() const { return refused_; }
    bool ok() const { return status_ == kExitOk; }
    /// The exit status of the run so far: kExitOk, kExitFailed, or a refusal's.
    int status() const { return status_; }

  private:
    bool refused_ = false;
    int status_ = kExitOk;
};

/// Reports a failed rename of a run as "<shown>: <reason>", or lists `shown`, the rename as
/// the dry run lists it: one that a dry run would make, or that a verbose run made.
/// Returns whether it failed.
bool report_step(std::string_view shown, const RenameResult &result, const RunOptions &options);

/// Lists one line of what a run did or would do on standard output. A verbose run's line goes
/// out at once, a dry run's by the end of its listing. A failed write is reported, once.
/// Returns whether it failed.
bool list_line(std::string_view text, const RunOptions &options);

/// How a run lists ".info" written at `path` for `count`: "write .info: 12, 1000".
std::string info_listed(std::string_view path, int count);

/// The end of a run: writes ".info" with `count` and 1000, or in a dry run looks whether it
/// could; lists it. Returns whether it failed, which was reported.
bool finish_with_info(int count, const RunOptions &options);

/// The end of a dry run's listing: a listing that did not reach standard output whole is
/// reported, once. Returns whether it failed. Nothing for a real run.
bool finish_listing(const RunOptions &options);
