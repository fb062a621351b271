// Any other folder: NAME.in with NAME.ans, .out or .sol, in it and in the folders below it,
// in the order of the package the folder lies in, where it lies in one.
#include "folder_walk.h"
#include "package_format.h"
#include "package_formats.h"

namespace {

void read_by_name(ReaderContext &context, FormatRoot &root)
{
    walk_by_names(context, root.path, in_cases_folder(root.full), std::move(root.entries));
}

} // namespace

extern const PackageFormat kByName;
const PackageFormat kByName = {
    .name = "cases by name",
    .known = Known::always,
    .reads = "NAME.in with NAME.ans, .out or .sol",
    .read = read_by_name,
};
