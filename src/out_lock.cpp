#include "out_lock.h"

#include "folder.h"

std::string out_lock_path(const std::string &out)
{
    std::string path = tidy_path(out);
    while (path.size() > 1 && std::string_view(kPathSeparators).find(path.back()) != std::string::npos)
        path.pop_back();
    const std::size_t cut = path.find_last_of(kPathSeparators);
    const std::size_t name = cut == std::string::npos ? 0 : cut + 1;
    return path.substr(0, name) + "." + path.substr(name) + ".caseconv-lock";
}
