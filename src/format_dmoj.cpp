// A DMOJ problem: init.yml lists its cases, each batch's in turn, beside it or in the zip
// archive it names; an archive with no list is matched by its names as the judge matches them,
// by init.yml's own input_format and output_format where it gives them.
#include "folder.h"
#include "listed_cases.h"
#include "package_format.h"
#include "package_markers.h"
#include "run_common.h"

#include <algorithm>

namespace {

// Why the cases of `yml` cannot be read at all; "" where they can.
std::string refused_for(const InitYml &yml)
{
    if (yml.generated)
        return "its cases are made by its generator as it judges: no file to copy";
    if (!yml.lacking.empty())
        return "its " + yml.lacking + " names no input or no answer file";
    if (!yml.listed && yml.archive.empty())
        return "it lists no test_cases and names no archive";
    return {};
}

// Takes the cases of the archive `zip` that `yml` lists, each file from the folder `beside`
// where that holds it, as the judge reads them; or, where it lists none, the cases that the
// judge would match among the archive's names.
void take_archive(ReaderContext &context, const std::string &zip, const std::string &shown,
                  const InitYml &yml, const std::string &beside)
{
    if (yml.listed) {
        take_listed(context, zip, shown, yml.cases, &beside);
        return;
    }
    // A name at a time: an archive of a million other files is never held as names.
    ArchiveMatcher matcher;
    if (std::string why = matcher.use(yml.input_format, yml.output_format); !why.empty()) {
        context.refuse(shown, why, kExitFailed);
        return;
    }
    std::string refused;
    std::string name;
    context.files().each_file_path([&](std::string_view path) {
        name = path;
        if (refused.empty())
            refused = matcher.add(name);
    });
    std::vector<ListedCase> cases;
    if (refused.empty())
        refused = matcher.finish(cases);
    if (!refused.empty()) {
        context.refuse(zip, refused, kExitFailed);
        return;
    }
    const auto lacking = std::find_if(cases.begin(), cases.end(), [](const ListedCase &c) {
        return c.input.empty() || c.answer.empty();
    });
    if (lacking != cases.end())
        context.refuse(zip,
                       (lacking->input.empty() ? lacking->answer : lacking->input) +
                           " has no partner the judge would match",
                       kExitFailed);
    else
        take_listed(context, zip, shown, listed_cases(std::move(cases)));
}

// Opens the archive that init.yml names, its path `archive` from the folder `root`, to be read
// from; refuses the package where it cannot be.
bool open_archive(ReaderContext &context, const std::string &root, const std::string &shown,
                  const std::string &archive)
{
    std::string within;
    std::string name;
    if (!split_inner_path(root, archive, within, name)) {
        context.refuse(shown, "names the archive " + archive + ", which leads outside its folder",
                       kExitUsage);
        return false;
    }
    if (context.files().is_archive()) {
        context.refuse(shown, "its archive " + archive + " lies in a zip: unzip the package first",
                       kExitUsage);
        return false;
    }
    if (!is_zip_name(name)) {
        context.refuse(shown, "its archive " + archive + " is no zip", kExitUsage);
        return false;
    }
    return context.read_from_zip(join_path(within, name));
}

void read_dmoj(ReaderContext &context, FormatRoot &root)
{
    InitYml yml;
    if (!read_marker(context, root, [&](std::string_view text) { return read_init_yml(text, yml); }))
        return;
    if (const std::string why = refused_for(yml); !why.empty()) {
        context.refuse(root.marker, why, kExitFailed);
        return;
    }
    if (yml.archive.empty()) {
        take_listed(context, root.path, root.marker, yml.cases);
        return;
    }
    if (open_archive(context, root.path, root.marker, yml.archive)) {
        take_archive(context, join_path(root.path, tidy_path(yml.archive)), root.marker, yml,
                     root.path);
        context.read_beside();
    }
}

} // namespace

extern const PackageFormat kDmoj;
const PackageFormat kDmoj = {
    .name = "DMOJ",
    .known = Known::by_marker,
    .markers = {"init.yml", nullptr},
    .shaped = is_init_yml,
    .reads = "the cases init.yml lists",
    .read = read_dmoj,
};
