#pragma once

#include "run_common.h"

/// The whole run of --restore in the current folder: every `.N.in` and `.N.out` goes back to
/// the name that ".caseconv-names" lists for N, or where it lists none (a run by count
/// converted it) to N zero-padded to two digits with ".in" and ".ans". In ascending N, input
/// before answer, one rename at a time, never replacing: a taken old name is reported and
/// its file left. Once every case is back, the names file goes, and so does a ".info" that
/// holds what the runs write. A dry run changes nothing and lists what the run would do; a
/// verbose one lists what it does. Returns the exit status.
int run_restore(const RunOptions &options);
