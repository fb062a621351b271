// A CMS task of the italy_yaml layout: task.yaml's n_input counts the tests, input/inputI.txt
// with output/outputI.txt for I from 0, unpadded, run by I as CMS's loader takes them. An
// input past the count is never read by the judge: it is left out, told in one line.
#include "listed_cases.h"
#include "package_format.h"
#include "package_markers.h"

#include <charconv>

namespace {

// Whether `name` is inputI.txt with I of n or more, as the judge never reads.
bool past_the_count(std::string_view name, std::uint64_t n)
{
    std::string_view digits;
    if (!name_between(name, "input", ".txt", digits))
        return false;
    std::uint64_t i = 0;
    const auto [at, fault] = std::from_chars(digits.data(), digits.data() + digits.size(), i);
    return fault == std::errc::result_out_of_range ||
           (fault == std::errc() && at == digits.data() + digits.size() && i >= n);
}

// Tells, in one line, the inputs past the count.
void leave_out_uncounted(ReaderContext &context, const std::string &root, std::uint64_t n)
{
    const std::string inputs = join_path(root, "input");
    std::vector<FolderEntry> entries;
    if (context.files().list(entries, inputs) != nullptr)
        return;
    std::vector<std::string_view> past;
    for (const FolderEntry &e : entries)
        if (past_the_count(e.name, n))
            past.push_back(e.name);
    leave_out_unread(context, inputs, past,
                     "past task.yaml's n_input of " + std::to_string(n) + ", which CMS never reads");
}

// cppcheck-suppress constParameterCallback ; a reader, as those that take the listing
void read_cms(ReaderContext &context, FormatRoot &root)
{
    std::uint64_t n = 0;
    if (!read_marker(context, root, [&](std::string_view text) { return read_task_yaml(text, n); }))
        return;
    take_listed(context, root.path, root.marker,
                {n, [](std::uint64_t i, ListedCase &c) {
                     c.input = "input/input" + std::to_string(i) + ".txt";
                     c.answer = "output/output" + std::to_string(i) + ".txt";
                 }});
    leave_out_uncounted(context, root.path, n);
}

} // namespace

extern const PackageFormat kCms;
const PackageFormat kCms = {
    .name = "CMS",
    .known = Known::by_marker,
    .markers = {"task.yaml", nullptr},
    .shaped = is_task_yaml,
    .cases_folder = "input",
    .reads = "the n_input tests task.yaml counts",
    .read = read_cms,
};
