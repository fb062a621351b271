#include "upload_sink.h"

#include "run_common.h"

std::string copy_line(const CaseFile &file, std::string_view target)
{
    std::string line = "copy ";
    return line.append(file.shown()).append(" ").append(target);
}
