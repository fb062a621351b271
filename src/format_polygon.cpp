// A Polygon package: problem.xml beside tests/, whose "tests" testset counts its tests and
// names their paths by a printf pattern; without that testset, tests/ named N with N.a.
#include "listed_cases.h"
#include "package_format.h"
#include "package_markers.h"
#include "run_common.h"

namespace {

void read_polygon(ReaderContext &context, FormatRoot &root)
{
    ProblemXml xml;
    if (!read_marker(context, root, [&](std::string_view text) { return read_problem_xml(text, xml); }))
        return;
    const std::string tests = join_path(root.path, "tests");
    // A problem.xml of its own making, without the tests' testset, leaves the names to say.
    if (!xml.found) {
        std::vector<FolderEntry> entries;
        if (const char *reason = context.files().list(entries, tests)) {
            context.cannot_list(reason);
            return;
        }
        take_numbered_tests(context, tests, entries);
        return;
    }
    // A pattern is one or none whatever the number: the first test tells.
    ListedCase first;
    if (!test_path(xml.input_pattern, 1, first.input) ||
        !test_path(xml.answer_pattern, 1, first.answer))
        return context.refuse("cannot read " + root.marker,
                              "its path patterns are no printf pattern of %d", kExitUsage);
    const ListedCases cases{xml.count, [&xml](std::uint64_t i, ListedCase &c) {
                                (void)test_path(xml.input_pattern, i + 1, c.input);
                                (void)test_path(xml.answer_pattern, i + 1, c.answer);
                            }};
    take_counted(context, root.path, root.marker, cases, tests);
}

} // namespace

extern const PackageFormat kPolygon;
const PackageFormat kPolygon = {
    .name = "Polygon",
    .known = Known::by_marker,
    .markers = {"problem.xml", nullptr},
    .reads_marker = true,
    .cases_folder = "tests",
    .reads = "N with N.a",
    .makes_its_tests = true,
    .read = read_polygon,
};
