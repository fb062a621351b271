/*
 * Formats the line that lists a copy, and has the archive behind each planned copy verify its
 * entry.
 */
#include "upload_sink.h"

#include "run_common.h"

std::string copy_line(const CaseFile &file, std::string_view target)
{
    std::string line = "copy ";
    return line.append(file.shown()).append(" ").append(target);
}

bool verify_planned(const std::vector<PlannedFile> &planned, RunOutcome &outcome)
{
    // Kept files and sources outside an archive are passed over, so a plan without archive copies
    // passes.
    for (const PlannedFile &p : planned)
        if (p.copy && p.file.files()->is_archive())
            if (const char *fault = p.file.files()->verify(p.file.source())) {
                outcome.refuse(p.file.shown(), fault + std::string(": nothing written"));
                return false;
            }
    return true;
}
