/*
 * Reads a signed decimal count from a stream character by character, keeping a shortened copy of
 * its text for messages. ask_case_count only adds a prompt before the same read.
 */
#include "count_reader.h"

#include "message_line.h"
#include "process.h"

#include <cctype>
#include <climits>

namespace {

constexpr std::size_t kMaxCountText = 40;

void keep(CaseCount &count, int c)
{
    // The 41st character adds the dots, which takes the size to 43, so later ones match neither
    // branch.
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

    // The status is still missing here, even after a lone sign.
    if (!any_digit)
        return count;
    // The negative side reaches one further: -2147483648 is ok, 2147483648 is out of range.
    if (magnitude > (negative ? kLimit : kLimit - 1)) {
        count.status = CountStatus::out_of_range;
        return count;
    }
    count.status = CountStatus::ok;
    count.value = static_cast<int>(negative ? -magnitude : magnitude);
    return count;
}

CaseCount ask_case_count(std::FILE *in)
{
    if (stdin_is_terminal())
        write_error_line(kCountPrompt);
    return read_case_count(in);
}
