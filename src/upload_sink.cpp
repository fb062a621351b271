/*
 * Lists a package's files in upload order and words what sinks report.
 */
#include "upload_sink.h"

#include "run_common.h"

std::vector<CaseFile> case_files(const Package &package)
{
    std::vector<CaseFile> files(2 * package.cases.size());
    // With i = 3, cases[1]'s answer; these pointers dangle if package.cases reallocates.
    for (std::size_t i = 0; i < files.size(); ++i)
        files[i] = {&package.cases[i / 2], i % 2 == 0};
    return files;
}

Step worse(Step a, Step b)
{
    // Needs Step declared from best to worst.
    return a > b ? a : b;
}

std::string copy_line(const CaseFile &file, std::string_view target)
{
    std::string line = "copy ";
    return line.append(file.shown()).append(" ").append(target);
}

bool tell_left_out(const LeftOut &left_out)
{
    for (const auto &[what, why] : left_out)
        report_error(what, why);
    return !left_out.empty();
}
