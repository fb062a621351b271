/*
 * Flattens a package's cases into files, groups neighbours that share a source, and reports what
 * was left out.
 */
#include "package.h"

std::vector<CaseFile> case_files(const Package &package)
{
    std::vector<CaseFile> files(2 * package.cases.size());
    // Places 4 and 5 both belong to cases[2], input first. The pointers last only while
    // `package.cases` is not reallocated.
    for (std::size_t i = 0; i < files.size(); ++i)
        files[i] = {&package.cases[i / 2], i % 2 == 0};
    return files;
}

void each_source_run(const std::vector<CaseFile> &files,
                     const std::function<void(std::size_t first, std::size_t last)> &each)
{
    for (std::size_t first = 0; first < files.size();) {
        std::size_t last = first + 1;
        while (last < files.size() && files[last].files() == files[first].files())
            ++last;
        each(first, last);
        first = last;
    }
}

void tell_left_out(const LeftOut &left_out, RunOutcome &outcome)
{
    for (const auto &[what, why] : left_out)
        outcome.fail(what, why);
}
