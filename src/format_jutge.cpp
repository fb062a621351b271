// A Jutge problem: a folder with handler.yml, each case NAME.inp with its answer NAME.cor, run
// as the judge's driver runs them: the names beginning with "sample" first, each part sorted
// as text.
#include "case_listing.h"
#include "package_format.h"
#include "run_common.h"

#include <algorithm>
#include <unordered_set>

namespace {

bool is_input(const FolderEntry &e)
{
    return is_case_file(e) && e.name.size() > 4 && e.name.ends_with(".inp");
}

void read_jutge(ReaderContext &context, FormatRoot &root)
{
    context.note_first_file(root.path, root.entries);
    const std::unordered_set<std::string_view> files = case_file_names(root.entries);
    FolderCases found;
    for (const FolderEntry &e : root.entries) {
        if (!is_input(e))
            continue;
        std::string answer = e.name.substr(0, e.name.size() - 4) + ".cor";
        // The judge's own checks want an answer for every input: a package without one is
        // no whole problem.
        if (!files.contains(answer))
            return context.refuse(join_path(root.path, e.name),
                                  "has no answer " + answer + ", which a Jutge problem gives "
                                                              "every input",
                                  kExitUsage);
        found.cases.push_back({0, e.name, std::move(answer)});
    }
    std::sort(found.cases.begin(), found.cases.end(), [](const NamedCase &a, const NamedCase &b) {
        const bool sample_a = a.input.starts_with("sample");
        const bool sample_b = b.input.starts_with("sample");
        return sample_a != sample_b ? sample_a : a.input < b.input;
    });
    context.take(found, root.path, root.entries, root.path, root.entries);
}

} // namespace

extern const PackageFormat kJutge;
const PackageFormat kJutge = {
    .name = "Jutge",
    .known = Known::by_marker,
    .markers = {"handler.yml", nullptr},
    .reads = "NAME.inp with NAME.cor",
    .order = NameOrder::text,
    .read = read_jutge,
};
