#pragma once

/// The system's own text for a failure, in the language the user's settings ask for: `code`
/// is an errno value on POSIX (translated by the C library for the user's locale, without
/// touching the program's own locale) and a GetLastError code on Windows. What translation
/// needs is loaded on the first call, so a run that fails nothing never pays for it.
/// UTF-8 on Windows; the text stays valid until the next call.
const char *system_reason(unsigned long code);

/// The code system_reason takes for the last failed read or write of a C stream: errno on
/// POSIX, GetLastError on Windows, where the C library's errno says less.
unsigned long stream_error_code();
