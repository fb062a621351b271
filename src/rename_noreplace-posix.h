#pragma once

/// Renames `from` to `to` by link(2) then unlink(2): the fallback for file systems that
/// cannot rename without replacing. Refuses an existing target with EEXIST.
/// Returns 0, or the errno of the step that failed.
int link_then_unlink(const char *from, const char *to);
