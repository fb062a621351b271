#include "conversion.h"

#include "command_interpreter.h"
#include "info_file.h"
#include "message_line.h"

#include <algorithm>
#include <cctype>
#include <climits>

namespace {

constexpr std::size_t kMaxCountText = 40;

void keep(CaseCount &count, int c)
{
    if (count.text.size() < kMaxCountText)
        count.text += static_cast<char>(c);
    else if (count.text.size() == kMaxCountText)
        count.text += "...";
}

} // namespace

CaseCount read_case_count(std::FILE *in)
{
    CaseCount count;
    int c = std::getc(in);
    while (c != EOF && std::isspace(c))
        c = std::getc(in);

    bool negative = false;
    if (c == '+' || c == '-') {
        negative = c == '-';
        keep(count, c);
        c = std::getc(in);
    }

    // Magnitude saturates just past INT_MIN's, so any run of digits fits.
    constexpr long long kLimit = static_cast<long long>(INT_MAX) + 1;
    long long magnitude = 0;
    bool any_digit = false;
    while (c != EOF && std::isdigit(c)) {
        any_digit = true;
        keep(count, c);
        magnitude = magnitude * 10 + (c - '0');
        if (magnitude > kLimit)
            magnitude = kLimit + 1;
        c = std::getc(in);
    }
    if (c != EOF)
        (void)std::ungetc(c, in);

    if (!any_digit)
        return count;
    if (magnitude > (negative ? kLimit : kLimit - 1)) {
        count.status = CountStatus::out_of_range;
        return count;
    }
    count.status = CountStatus::ok;
    count.value = static_cast<int>(negative ? -magnitude : magnitude);
    return count;
}

void report_error(std::string_view what, std::string_view reason)
{
    // One write keeps lines whole when several processes share the terminal or a log.
    char line[2048];
    int n = std::snprintf(line, sizeof line, "caseconv: %.*s%s%.*s", static_cast<int>(what.size()),
                          what.data(), reason.empty() ? "" : ": ", static_cast<int>(reason.size()),
                          reason.data());
    if (n < 0)
        return;
    write_error_line({line, std::min(static_cast<std::size_t>(n), sizeof line - 1)});
}

int run_conversion(std::FILE *in)
{
    CaseCount count = read_case_count(in);
    if (count.status == CountStatus::missing) {
        report_error("expected the number of cases on standard input", {});
        return kExitBadCount;
    }
    if (count.status == CountStatus::out_of_range) {
        report_error("case count out of range", count.text);
        return kExitBadCount;
    }

    for_each_command(1, count.value, [](const char *command) {
        if (const char *reason = run_command(command))
            report_error(command, reason);
    });

    if (const char *reason = write_info_file(count.value)) {
        report_error("cannot write .info", reason);
        return kExitInfoFailed;
    }
    return kExitOk;
}
