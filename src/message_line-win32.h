#pragma once

#include <string_view>
#include <windows.h>

/// Whether `handle` is a console, which takes UTF-16 text; anything else (a file, a pipe, the
/// NUL device) takes bytes.
bool is_console(HANDLE handle);

/// Writes `text` (UTF-8, without its line end) and CR LF to `console` as UTF-16, the way
/// every line reaches a console. Returns whether it was written.
bool write_console_line(HANDLE console, std::string_view text);

/// The code page of a message written to a file or a pipe: the console's output code page,
/// or the OEM one when the process has no console. The command interpreter writes its own
/// messages so, and `type` shows them so.
UINT redirected_code_page();
