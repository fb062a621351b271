// A folder of tests named by digits alone, N with its answer N.a, as Polygon makes them, in
// the order of N.
#include "case_listing.h"
#include "listed_cases.h"
#include "package_format.h"

namespace {

// cppcheck-suppress constParameterCallback ; a reader, as those that take the listing
void read_numbered_tests(ReaderContext &context, FormatRoot &root)
{
    take_numbered_tests(context, root.path, root.entries);
}

} // namespace

extern const PackageFormat kNumberedTests;
const PackageFormat kNumberedTests = {
    .name = "numbered tests",
    .known = Known::by_names,
    .holds = holds_numbered_tests,
    .reads = "N with N.a",
    .read = read_numbered_tests,
};
