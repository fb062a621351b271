#pragma once

/// Waiting for a file that another program holds open for a moment (a virus scanner or the
/// search indexer, just after the file was written): at most this long for one file...
constexpr unsigned kHeldFileWaitMs = 1000;
/// ...and at most this long over the whole run, so a folder of held files cannot stall it.
constexpr unsigned kHeldRunWaitMs = 10000;

/// How long to wait before trying a held file again, having waited `waited_ms` for it so far
/// and with `run_left_ms` of the run's allowance left: short waits that double, 10 ms first,
/// cut to what both allowances leave. 0 means stop trying.
unsigned held_file_pause(unsigned waited_ms, unsigned run_left_ms);
