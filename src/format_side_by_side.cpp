// Inputs in one folder with their answers in another beside it: input/ with output/ (CMS,
// HackerRank), in/ with out/ (AtCoder), test_in/ with test_out/; the first pair there is read.
#include "case_listing.h"
#include "package_format.h"

#include <algorithm>

extern const PackageFormat kSideBySide;

namespace {

// cppcheck-suppress constParameterCallback ; a reader, as those that take the listing
void read_side_by_side(ReaderContext &context, FormatRoot &root)
{
    const auto held = [&](const char *name) {
        return std::any_of(root.entries.begin(), root.entries.end(), [&](const FolderEntry &e) {
            return e.kind == EntryKind::folder && e.name == name;
        });
    };
    for (const auto &[input, output] : kSideBySide.folder_pairs) {
        if (input == nullptr || !held(input) || !held(output))
            continue;
        const std::string inputs = join_path(root.path, input);
        const std::string answers = join_path(root.path, output);
        std::vector<FolderEntry> input_entries;
        std::vector<FolderEntry> answer_entries;
        if (const char *reason = context.files().list(input_entries, inputs)) {
            context.cannot_list(reason);
            return;
        }
        if (const char *reason = context.files().list(answer_entries, answers)) {
            context.cannot_list(reason);
            return;
        }
        context.note_first_file(inputs, input_entries);
        context.take(find_side_by_side(input_entries, answer_entries, answers, context.order()),
                     inputs, input_entries, answers, answer_entries);
        return;
    }
}

} // namespace

const PackageFormat kSideBySide = {
    .name = "input/ with output/",
    .known = Known::by_folders,
    .folder_pairs = {{{"input", "output"}, {"in", "out"}, {"test_in", "test_out"}}},
    .read = read_side_by_side,
};
