// An FPS file's problem, read as the folder HUSTOJ's import writes it into: NAME.in with
// NAME.out, in byte order, as its judge lists them (alphasort, with no locale set). An input
// without its answer stops that judge: it refuses the problem.
#include "fps_files.h"
#include "listed_cases.h"
#include "package_format.h"
#include "run_common.h"

#include <algorithm>

namespace {

// cppcheck-suppress constParameterCallback ; a reader, as those that take the listing
void read_fps(ReaderContext &context, FormatRoot &root)
{
    std::vector<std::string_view> names(root.entries.size());
    std::transform(root.entries.begin(), root.entries.end(), names.begin(),
                   [](const FolderEntry &e) { return std::string_view(e.name); });
    std::sort(names.begin(), names.end());
    const auto there = [&](std::string_view name) {
        return std::binary_search(names.begin(), names.end(), name);
    };
    std::vector<ListedCase> cases;
    std::vector<std::string_view> lone;
    for (const std::string_view name : names) {
        if (name.ends_with(".out") && !there(std::string(name.substr(0, name.size() - 4)) + ".in"))
            lone.push_back(name);
        if (!name.ends_with(".in"))
            continue;
        const std::string answer = std::string(name.substr(0, name.size() - 3)) + ".out";
        if (!there(answer)) {
            context.refuse(join_path(root.path, name),
                           "no answer " + answer + ", and HUSTOJ's judge stops there", kExitFailed);
            return;
        }
        cases.push_back({std::string(name), answer});
    }
    take_listed(context, root.path, root.path, listed_cases(std::move(cases)));
    leave_out_unread(context, root.path, lone, "no input, which HUSTOJ never judges");
}

} // namespace

extern const PackageFormat kFps;
const PackageFormat kFps = {
    .name = kFpsFormat,
    .known = Known::by_file,
    .reads = "an FPS .xml's tests",
    .order = NameOrder::text,
    .read = read_fps,
};
