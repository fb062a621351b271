// A folder of NAME.in.N with NAME.out.N or NAME.ans.N, as a Baltic olympiad's data is named,
// in the order of N.
#include "folder_walk.h"
#include "package_format.h"

namespace {

void read_numbered_names(ReaderContext &context, FormatRoot &root)
{
    walk_by_names(context, root.path, false, std::move(root.entries));
}

} // namespace

extern const PackageFormat kNumberedNames;
const PackageFormat kNumberedNames = {
    .name = "NAME.in.N",
    .known = Known::by_names,
    .holds = holds_numbered_names,
    .reads = "NAME.in.N with NAME.out.N or NAME.ans.N",
    .read = read_numbered_names,
};
