#include "output_zip.h"

#include "folder.h"
#include "zip_archive.h"

#include <algorithm>
#include <cstdio>
#include <optional>

namespace {

// ".upload.zip.caseconv-temp" beside "upload.zip": the zip is made there, and a cut run's is
// removed by the next.
std::string temp_beside(const std::string &out)
{
    const std::size_t cut = out.find_last_of(kPathSeparators);
    const std::size_t name = cut == std::string::npos ? 0 : cut + 1;
    return out.substr(0, name) + "." + out.substr(name) + ".caseconv-temp";
}

// The folder that holds `out`, as folder_id takes it.
std::string folder_of(const std::string &out)
{
    const std::size_t cut = out.find_last_of(kPathSeparators);
    return cut == std::string::npos ? "." : out.substr(0, cut + 1);
}

bool is_upload_entry(const std::string &name)
{
    return dotted_number(name) != 0 || name == ".info";
}

} // namespace

bool is_zip_name(std::string_view out)
{
    if (out.size() <= 4)
        return false;
    std::string end(out.substr(out.size() - 4));
    std::transform(end.begin(), end.end(), end.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return end == ".zip";
}

int write_zip_upload(const char *out, const std::vector<UploadCase> &cases,
                     const std::vector<std::pair<std::string, std::string>> &left_out,
                     const RunOptions &options)
{
    const bool dry_run = options.dry_run;
    const std::string out_path = tidy_path(out);
    // OUT: none yet, or a zip this tool made, of an upload's entries alone.
    bool found = false;
    std::FILE *old = nullptr;
    FileStamp stamp;
    const auto refuse = [&](const std::string &what, const std::string &why) {
        report_error(what, why);
        return kExitUsage;
    };
    if (const char *reason = open_to_read(out, found, old, stamp))
        return refuse(std::string("cannot replace ") + out, reason + std::string(": nothing written"));
    if (found) {
        std::vector<std::string> names;
        if (const char *fault = list_zip(old, names))
            return refuse(std::string("cannot replace ") + out, fault + std::string(": nothing written"));
        if (!std::all_of(names.begin(), names.end(), is_upload_entry))
            return refuse(std::string(out) + " holds files that are not an upload's",
                          "nothing written; -o replaces only a zip it made");
    }
    const std::string temp = temp_beside(out_path);
    std::optional<ZipWriter> zip;
    std::FILE *file = nullptr;
    FolderId folder;
    const char *reason = dry_run ? folder_id(folder_of(out_path).c_str(), folder)
                                 : create_to_write(temp.c_str(), file);
    if (reason != nullptr)
        return refuse(std::string("cannot write ") + out, reason + std::string(": nothing written"));
    if (!dry_run)
        zip.emplace(file);

    for (const auto &[what, why] : left_out)
        report_error(what, why);
    bool failed = !left_out.empty();
    // Whatever fails, the zip that was there stays as it was.
    const auto abandon = [&](const std::string &what, const char *why) {
        report_error(what, why + std::string(": nothing written"));
        zip.reset();
        (void)remove_file(temp.c_str());
        (void)finish_listing(options);
        return kExitFailed;
    };
    const bool listed = dry_run || options.verbose;
    std::int64_t newest = 0;
    for (const UploadCase &c : cases) {
        for (const bool input : {true, false}) {
            const std::string name = dotted_name(c.shown.number, input);
            const std::string shown =
                "copy " + (input ? c.shown.input : c.shown.answer) + " " + join_path(out_path, name);
            if (!dry_run) {
                const std::string &source = input ? c.input : c.answer;
                bool reading = false;
                const char *why = c.files->read(
                    source,
                    [&](std::uint64_t size, std::int64_t modified) {
                        newest = std::max(newest, modified);
                        return zip->begin(name.c_str(), modified, size);
                    },
                    [&](std::string_view bytes) { return zip->write(bytes); }, reading);
                if (why == nullptr)
                    why = zip->end();
                if (why != nullptr)
                    return abandon(reading ? shown : std::string("cannot write ") + out, why);
            }
            if (listed)
                failed = list_line(shown, options) || failed;
        }
    }
    // .info as a run on Windows writes it, wherever the zip is made: the same cases give the
    // same bytes.
    const int count = static_cast<int>(cases.size());
    const std::string info = std::to_string(count) + "\r\n1000\r\n";
    if (!dry_run) {
        if (const char *why = zip->add(".info", newest, info))
            return abandon(std::string("cannot write ") + out, why);
        if (const char *why = zip->finish())
            return abandon(std::string("cannot write ") + out, why);
        zip.reset();
        if (const char *why = rename_replacing(temp.c_str(), out))
            return abandon(std::string("cannot write ") + out, why);
    }
    if (listed)
        failed = list_line("write " + join_path(out_path, ".info") + ": " + std::to_string(count) +
                               ", 1000",
                           options) ||
                 failed;
    failed = finish_listing(options) || failed;
    return failed ? kExitFailed : kExitOk;
}
