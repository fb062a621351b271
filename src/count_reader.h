#pragma once

#include <cstdio>
#include <string>

enum class CountStatus { ok, missing, out_of_range };

/// The case count as read from standard input.
struct CaseCount {
    CountStatus status = CountStatus::missing;
    int value = 0;    ///< valid when status is ok
    std::string text; ///< the number as read, shortened past 40 characters; for messages
};

/// Reads one signed decimal integer the way scanf's "%d" does: leading white space skipped,
/// an optional sign, then digits, stopping before the first character that cannot continue
/// the number (which stays unread). Unlike "%d", a value outside int's range is detected.
CaseCount read_case_count(std::FILE *in);

/// As read_case_count, but where standard input is a terminal a person is asked first, in one
/// line on standard error that says how to cancel, the platform's way. A script's pipe or
/// file is not asked.
CaseCount ask_case_count(std::FILE *in);
