// The walk of -o's FOLDERs. Each is resolved first, for a link in one to lead into another,
// then opened through the walk's source (a folder, or the zip it names) and handed to the row
// of the format table that its root holds. The reader asks this walk, its context, for what it
// needs; the walk takes its cases, checks their links, and numbers them through. It reads no
// format itself and reaches the disk only through its source.
#include "package_walk.h"

#include "case_listing.h"
#include "listed_cases.h"
#include "package_format.h"
#include "package_formats.h"
#include "package_hints.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>

namespace {

// One walk of the FOLDERs given, read from `files`, the source of the one walked now.
class Walk final : public ReaderContext {
  public:
    Walk(const PackageSource &source, Package &into, RunOutcome &outcome)
        : source_(source), package_(into), outcome_(outcome)
    {
    }

    const PackageFiles &files() const override { return *files_; }
    NameOrder order() const override { return order_; }
    bool interleaved() const override { return interleaved_; }
    bool is_out(const std::string &path) const override
    {
        return skip_out_ && files_->is_folder_of(path, out_id_);
    }
    void leave_out(std::string what, std::string why) override
    {
        package_.left_out.emplace_back(std::move(what), std::move(why));
    }
    void refuse(std::string what, std::string why, int status) override
    {
        outcome_.refuse(what, why + ": nothing written", status);
    }
    bool refused() const override { return outcome_.refused(); }
    void cannot_list(const char *reason) override
    {
        outcome_.refuse("cannot enter " + (given_.empty() ? std::string(".") : given_), reason);
    }
    void no_answers(const std::string &tests) override
    {
        no_answers_ = tests;
        remedy_ = tests_remedy(*files_, tests);
    }
    void note_first_file(const std::string &path, const std::vector<FolderEntry> &entries) override
    {
        note_first(first_file_, path, entries,
                   [](const FolderEntry &e) { return e.kind != EntryKind::folder; });
    }
    void take(const FolderCases &found, const std::string &inputs,
              const std::vector<FolderEntry> &input_entries, const std::string &answers,
              const std::vector<FolderEntry> &answer_entries) override
    {
        take_from(found, inputs, input_entries, *files_, answers, answer_entries, *files_);
    }
    void take_from(const FolderCases &found, const std::string &inputs,
                   const std::vector<FolderEntry> &input_entries, const PackageFiles &input_files,
                   const std::string &answers, const std::vector<FolderEntry> &answer_entries,
                   const PackageFiles &answer_files) override;
    const PackageFiles *beside() const override { return beside_; }
    bool within_folders(const std::string &path) const override;
    bool read_from_zip(const std::string &path) override;
    void read_beside() override { files_ = beside_; }

    /// Learns where OUT is, to pass it over; `options` says the order asked for.
    void set_out(const char *out, const RunOptions &options);
    /// Resolves and walks each FOLDER of `given`; where one cannot be, the run is refused.
    void walk_folders(const std::vector<std::string> &given);
    /// Where nothing is to be uploaded: refuses the run, telling why.
    void tell_nothing_to_copy(const RunOptions &options) const;

  private:
    // Notes in `first`, where it is empty, the entries of `entries` (the folder `path`'s) in
    // natural order that `wanted` takes, a name beginning with a dot never; the first alone
    // where `all` is false.
    static void note_first(std::vector<std::string> &first, const std::string &path,
                           const std::vector<FolderEntry> &entries,
                           bool (*wanted)(const FolderEntry &), bool all = false)
    {
        if (!first.empty())
            return;
        std::vector<std::string_view> found;
        for (const FolderEntry &e : entries)
            if (e.name.front() != '.' && wanted(e))
                found.push_back(e.name);
        const auto less = [](std::string_view a, std::string_view b) { return natural_less(a, b); };
        if (!all && !found.empty())
            found.assign(1, *std::min_element(found.begin(), found.end(), less));
        std::sort(found.begin(), found.end(), less);
        std::transform(found.begin(), found.end(), std::back_inserter(first),
                       [&](std::string_view name) { return join_path(path, name); });
    }

    bool among_folders(const std::string &full) const;
    std::string linked(const PackageFiles &files, const std::string &path, bool link);
    void given(const std::string &path, const std::string &full);
    std::vector<std::string> package_files_beside() const;

    const PackageSource &source_;
    Package &package_;
    RunOutcome &outcome_;
    const PackageFiles *files_ = nullptr;
    std::string given_; ///< the FOLDER walked now, as typed
    const PackageFiles *beside_ = nullptr; ///< the FOLDER's files, while a zip it names is read
    bool skip_out_ = false;
    FolderId out_id_;
    std::string out_full_;  ///< OUT's full path, or the one it will have once made
    std::string out_typed_; ///< OUT as the user typed it
    NameOrder order_ = NameOrder::natural;
    bool interleaved_ = false;
    bool order_given_ = false; ///< --order was given: it holds over a package's own
    NameOrder given_order_ = NameOrder::natural;
    std::vector<std::string> first_file_; ///< the first file met, for a walk that finds no case
    std::vector<std::string> zips_; ///< the zips and tars of the first FOLDER with any, likewise
    std::vector<std::string> xmls_; ///< its .xml files, of the first FOLDER with any
    std::string no_answers_; ///< a folder of numbered tests none of which has its answer yet
    std::string remedy_;     ///< what makes them
};

// The file to read for the case file `path`: itself, or where it is a link, the file it leads
// to. Empty, left out, where it leads to none the upload may take.
std::string Walk::linked(const PackageFiles &files, const std::string &path, bool link)
{
    if (!link)
        return path;
    std::string target;
    if (const char *reason = files.resolve(path, package_.roots, out_full_, target)) {
        leave_out(path, reason + std::string(": case left out"));
        return {};
    }
    return target;
}

void Walk::take_from(const FolderCases &found, const std::string &inputs,
                     const std::vector<FolderEntry> &input_entries, const PackageFiles &input_files,
                     const std::string &answers, const std::vector<FolderEntry> &answer_entries,
                     const PackageFiles &answer_files)
{
    const auto links_of = [](const std::vector<FolderEntry> &entries) {
        std::unordered_set<std::string_view> links;
        for (const FolderEntry &e : entries)
            if (e.kind == EntryKind::link)
                links.insert(e.name);
        return links;
    };
    const std::unordered_set<std::string_view> input_links = links_of(input_entries);
    const std::unordered_set<std::string_view> answer_links =
        &answer_entries == &input_entries ? input_links : links_of(answer_entries);
    for (const LeftAlone &file : found.left)
        leave_out(join_path(inputs, file.name), file.why + ": left out");
    for (const NamedCase &c : found.cases) {
        UploadCase copy{{0, join_path(inputs, c.input), join_path(answers, c.answer)},
                        {},
                        {},
                        &input_files,
                        &answer_files == &input_files ? nullptr : &answer_files};
        // A folder's name on the way is the package's too: the names file holds no line that
        // one of them could forge. A package's own file names answers freely.
        if (!is_plain_text(copy.shown.input) || !is_plain_text(copy.shown.answer)) {
            leave_out(is_plain_text(copy.shown.input) ? copy.shown.answer : copy.shown.input,
                      "its path holds a control character: case left out");
            continue;
        }
        copy.input = linked(input_files, copy.shown.input, input_links.contains(c.input));
        if (copy.input.empty())
            continue;
        copy.answer = linked(answer_files, copy.shown.answer, answer_links.contains(c.answer));
        if (copy.answer.empty())
            continue;
        package_.cases.push_back(std::move(copy));
    }
}

// Whether the full path `full` is one of the FOLDERs or lies inside one.
bool Walk::among_folders(const std::string &full) const
{
    return std::any_of(package_.roots.begin(), package_.roots.end(), [&](const std::string &root) {
        return full == root || lies_inside(full, root);
    });
}

// A zip's paths are its own: no link of one leads out of it. A folder that is not there holds
// nothing to read, as its files' look tells.
bool Walk::within_folders(const std::string &path) const
{
    std::string full;
    return files_->is_archive() || source_.resolve(path, full) != nullptr || among_folders(full);
}

bool Walk::read_from_zip(const std::string &path)
{
    std::string full;
    if (const char *reason = source_.resolve(path, full)) {
        refuse("cannot read " + path, reason, kExitUsage);
        return false;
    }
    if (!among_folders(full)) {
        refuse(path, "leads outside the folders given", kExitUsage);
        return false;
    }
    std::unique_ptr<PackageFiles> zip;
    std::string top;
    if (auto refusal = source_.open(path, full, zip, top, package_.left_out)) {
        refuse(refusal->what, refusal->why, kExitUsage);
        return false;
    }
    // A folder named like a zip, a FIFO or a device is none.
    if (!zip->is_archive()) {
        refuse(path, "is no zip", kExitUsage);
        return false;
    }
    package_.sources.push_back(std::move(zip));
    beside_ = files_;
    files_ = package_.sources.back().get();
    return true;
}

// Takes the cases of the folder given as `path`, whose full path is `full`, read by the row of
// the format table its listing holds.
void Walk::given(const std::string &path, const std::string &full)
{
    FormatRoot root{.path = path, .full = full};
    if (const char *reason = files_->list(root.entries, path))
        return cannot_list(reason);
    if (!files_->is_archive()) {
        note_first(
            zips_, path, root.entries,
            [](const FolderEntry &e) {
                return e.kind == EntryKind::file && (is_zip_name(e.name) || is_tar_name(e.name));
            },
            true);
        note_first(
            xmls_, path, root.entries,
            [](const FolderEntry &e) { return e.kind == EntryKind::file && is_fps_name(e.name); },
            true);
    }
    const PackageFormat *first = nullptr;
    const PackageFormat *second = nullptr;
    const PackageFormat *format = format_of(*files_, root, first, second);
    if (format == nullptr) {
        refuse(path.empty() ? "." : path,
               std::string("is read two ways, as ") + first->name + " and as " + second->name +
                   "; name the folder of its cases",
               kExitUsage);
        return;
    }
    // A folder inside a package's cases is read in the package's order, as its judge reads
    // the whole. In a zip, whose package root may be gone, a folder is known by its name
    // alone.
    const PackageFormat *around = nullptr;
    if (format->known == Known::always && files_->is_archive()) {
        around = named_cases_folder(full);
    } else if (format->known == Known::always) {
        std::string its_root;
        around = package_around(*files_, full, its_root);
    }
    const PackageFormat &own = around != nullptr ? *around : *format;
    order_ = order_given_ ? given_order_ : own.order;
    interleaved_ = own.interleaves && order_ == NameOrder::text;
    // The tests its own scripts make are not there yet, where only some inputs are. The
    // reader may take the listing for its own.
    const bool made_by_scripts = around != nullptr && around->makes_its_tests &&
                                 holds_test_inputs(root.entries);
    const std::size_t before = package_.cases.size();
    format->read(*this, root);
    if (made_by_scripts && package_.cases.size() == before && !outcome_.refused())
        no_answers(path);
}

void Walk::set_out(const char *out, const RunOptions &options)
{
    order_given_ = options.order_given;
    given_order_ = options.order;
    out_typed_ = out;
    skip_out_ = source_.out_folder(out, out_id_, out_full_);
}

void Walk::walk_folders(const std::vector<std::string> &given_folders)
{
    const auto cannot_enter = [&](const std::string &f, const char *reason) {
        outcome_.refuse("cannot enter " + (f.empty() ? std::string(".") : f), reason);
    };
    for (const std::string &f : given_folders) {
        std::string full;
        if (const char *reason = source_.resolve(f, full))
            return cannot_enter(f, reason);
        package_.roots.push_back(full);
    }
    for (std::size_t i = 0; i < given_folders.size(); ++i) {
        std::unique_ptr<PackageFiles> opened;
        std::string root;
        if (const auto refusal = source_.open(given_folders[i], package_.roots[i], opened, root,
                                              package_.left_out))
            return outcome_.refuse(refusal->what, refusal->why + ": nothing written");
        package_.sources.push_back(std::move(opened));
        files_ = package_.sources.back().get();
        // A zip's folder at its top counts as a folder of that name, where it is "data".
        const std::string full = package_.roots[i] + root.substr(given_folders[i].size());
        given_ = given_folders[i];
        given(root, full);
        if (outcome_.refused())
            return;
    }
}

// The zips beside noted, by their names, and the .xml files noted that open as FPS files: any
// other XML file is no package.
std::vector<std::string> Walk::package_files_beside() const
{
    const auto fps = [&](const std::string &path) {
        std::string full;
        std::unique_ptr<PackageFiles> files;
        std::string root;
        LeftOut left_out;
        return source_.resolve(path, full) == nullptr &&
               !source_.open(path, full, files, root, left_out);
    };
    std::vector<std::string> packages = zips_;
    std::copy_if(xmls_.begin(), xmls_.end(), std::back_inserter(packages), fps);
    std::sort(packages.begin(), packages.end(), natural_less);
    return packages;
}

void Walk::tell_nothing_to_copy(const RunOptions &options) const
{
    if (!no_answers_.empty()) {
        outcome_.refuse(no_answers_ + " holds tests without their answers N.a",
                        "a standard package holds none: " + remedy_ + "; nothing written",
                        kExitFailed);
    } else if (!package_.cases.empty()) {
        return;
    } else if (const auto packages = package_files_beside(); !packages.empty()) {
        tell_left_out(package_.left_out, outcome_);
        outcome_.refuse("no case to copy", zip_commands(out_typed_, packages) + "; nothing written",
                        kExitFailed);
    } else {
        tell_left_out(package_.left_out, outcome_);
        outcome_.refuse("no case to copy",
                        "-o reads " + layouts_read() +
                            (first_file_.empty() ? std::string()
                                                 : "; " + first_file_.front() + " is none of them") +
                            ": nothing written",
                        kExitFailed);
    }
    (void)finish_listing(options);
}

} // namespace

void read_package(const PackageSource &source, const std::vector<const char *> &folders,
                  const char *out, const RunOptions &options, Package &package,
                  RunOutcome &outcome)
{
    Walk walk(source, package, outcome);
    walk.set_out(out, options);
    // As the names file shows them: "./t/" is "t".
    std::vector<std::string> given(folders.size());
    std::transform(folders.begin(), folders.end(), given.begin(), tidy_path);
    if (given.empty())
        given.emplace_back();
    // A package's two halves, named alone, are read as the package they make.
    if (given.size() == 2)
        if (std::optional<std::string> whole = halves_of(given[0], given[1]))
            given.assign(1, *whole);
    walk.walk_folders(given);
    if (!outcome.refused())
        walk.tell_nothing_to_copy(options);
    if (outcome.refused())
        return;
    int number = 0;
    for (UploadCase &c : package.cases)
        c.shown.number = ++number;
}
