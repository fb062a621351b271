#include "check.h"

#include "held_upload.h"
#include "names_file.h"
#include "package_hints.h"
#include "package_open.h"
#include "package_walk.h"
#include "stdout_file.h"
#include "text_kinds.h"
#include "upload_compare.h"
#include "upload_folder.h"

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace {

// How OUT's file `name` and its source are shown together: "upload/.1.in (data/1.in)".
std::string both(const HeldUpload &held, const CaseFile &file)
{
    return held.shown(file.dotted()) + " (" + file.shown() + ")";
}

// How the check ends: each line told as it is found.
struct Verdict {
    bool differs = false;
    bool unreadable = false;

    void differ(std::string_view what, std::string_view why)
    {
        report_error(what, why);
        differs = true;
    }
    int status() const { return unreadable ? kExitUsage : differs ? kExitFailed : kExitOk; }
};

// Reads OUT's file `name` whole into `text`, where it holds at most `most` bytes. Returns
// nullptr, or the reason.
const char *read_held(HeldReader &reader, const std::string &name, std::size_t most,
                      std::string &text, bool &found)
{
    if (const char *reason = reader.open(name, found); reason != nullptr || !found)
        return reason;
    char piece[4096];
    for (std::size_t got = 0;;) {
        if (const char *reason = reader.read(piece, sizeof piece, got))
            return reason;
        if (got == 0)
            return nullptr;
        if (text.size() + got > most)
            return kLargerThanAsked;
        text.append(piece, got);
    }
}

// The case whose file holds the very bytes that OUT's differing file `i` holds, at the place
// of another: the same size and CRC, then every byte; files.size() for none.
std::size_t found_elsewhere(const std::vector<CaseFile> &files,
                            const std::vector<FileCheck> &checks, std::size_t i,
                            const std::multimap<std::pair<std::uint64_t, std::uint32_t>, std::size_t> &by_bytes,
                            HeldReader &reader)
{
    const auto [from, to] = by_bytes.equal_range({checks[i].held_size, checks[i].held_crc});
    for (auto at = from; at != to; ++at)
        if (at->second != i &&
            check_file(files[at->second], reader, files[i].dotted()).found == FileCheck::Found::same)
            return at->second;
    return files.size();
}

// Tells each file of the upload whose copy in OUT is not its bytes, a line each.
void tell_files(const std::vector<CaseFile> &files, const std::vector<FileCheck> &checks,
                const HeldUpload &held, const RunOptions &options, Verdict &verdict)
{
    // Looked in only where a file differs: most checks find none.
    std::multimap<std::pair<std::uint64_t, std::uint32_t>, std::size_t> by_bytes;
    if (std::any_of(checks.begin(), checks.end(),
                    [](const FileCheck &c) { return c.found == FileCheck::Found::differs; }))
        for (std::size_t i = 0; i < checks.size(); ++i)
            by_bytes.emplace(std::pair(checks[i].size, checks[i].crc), i);
    const std::unique_ptr<HeldReader> reader = held.reader();
    for (std::size_t i = 0; i < files.size(); ++i) {
        const CaseFile &f = files[i];
        const FileCheck &c = checks[i];
        const std::string shown = held.shown(f.dotted());
        if (options.verbose)
            (void)list_line("check " + f.shown() + " " + shown, options);
        switch (c.found) {
        case FileCheck::Found::same:
            break;
        case FileCheck::Found::missing:
            verdict.differ(shown, "missing: -o copies " + f.shown() + " there");
            break;
        case FileCheck::Found::unreadable:
            // A folder or a link under a dotted name is a difference, not a fault.
            if (!c.source_failed && c.reason == kNotRegularFile) {
                verdict.differ(shown, c.reason);
                break;
            }
            report_error("cannot read " + (c.source_failed ? f.shown() : shown), c.reason);
            verdict.unreadable = true;
            break;
        case FileCheck::Found::differs:
            if (const std::size_t k = found_elsewhere(files, checks, i, by_bytes, *reader);
                k < files.size())
                verdict.differ(shown, "holds case " + std::to_string(files[k].of->shown.number) +
                                          "'s " + (files[k].input ? "input " : "answer ") +
                                          files[k].shown() + ", not " + f.shown());
            else
                verdict.differ(shown, "differs from " + f.shown() + " from byte " +
                                          std::to_string(c.first_difference + 1));
            break;
        }
    }
}

// The names -o leaves in OUT for `count` cases.
bool written_by_output(const std::string &name, int count, bool names_file)
{
    if (name == ".info" || (names_file && name == kNamesFile))
        return true;
    const int number = dotted_number(name);
    return number >= 1 && number <= count;
}

// Tells .info, and the names file of a folder, where either is not what -o writes.
void tell_own_files(const Package &package, const HeldUpload &held, const char *out,
                    Verdict &verdict)
{
    const int count = static_cast<int>(package.cases.size());
    const std::unique_ptr<HeldReader> reader = held.reader();
    std::string text;
    bool found = false;
    if (const char *reason = read_held(*reader, ".info", 64, text, found); reason != nullptr && found &&
                                                                           std::string_view(reason) != kLargerThanAsked) {
        report_error("cannot read " + held.shown(".info"), reason);
        verdict.unreadable = true;
    } else if (!found) {
        verdict.differ(held.shown(".info"), "missing: -o writes it last, once every case is copied");
    } else if (reason != nullptr || text != held.info(count)) {
        verdict.differ(held.shown(".info"), "not what -o writes for " + cases_text(package.cases.size()));
    }
    if (!held.keeps_names())
        return;
    const std::string out_full = full_path_of(out, true);
    const UploadNames expected = upload_names(package, out_full);
    text.clear();
    const std::size_t most = (static_cast<std::size_t>(count) + 16) * 8400 + expected.text.size();
    if (const char *reason = read_held(*reader, kNamesFile, most, text, found); reason != nullptr) {
        verdict.differ(held.shown(kNamesFile), reason);
        return;
    }
    if (!found) {
        verdict.differ(held.shown(kNamesFile), "missing: -o writes it first");
        return;
    }
    UploadOrigin origin;
    std::vector<std::array<std::string, 2>> listed;
    if (!parse_upload_names(text, count + 1, out_full, origin, listed)) {
        verdict.differ(held.shown(kNamesFile), "not the names file of an upload");
        return;
    }
    listed.resize(std::max(listed.size(), expected.sources.size()));
    std::size_t other = 0;
    std::size_t first = 0;
    for (std::size_t n = 1; n < listed.size(); ++n)
        if (n >= expected.sources.size() || listed[n] != expected.sources[n]) {
            first = first == 0 ? n : first;
            ++other;
        }
    if (other > 0)
        verdict.differ(held.shown(kNamesFile),
                       "lists other files for " + cases_text(other) + ", the first case " +
                           std::to_string(first) + ": -o lists the files it copies");
}

// Tells each file of OUT that -o would not write.
void tell_others(const std::vector<std::string> &names, const HeldUpload &held, int count,
                 Verdict &verdict)
{
    for (const std::string &name : names)
        if (!written_by_output(name, count, held.keeps_names()))
            verdict.differ(held.shown(name), "not a file of this upload: -o would not write it");
}

// What a judge may read otherwise, a line per kind: the count, and the first few files.
void tell_kinds(const std::vector<CaseFile> &files, const std::vector<FileCheck> &checks,
                const HeldUpload &held)
{
    static constexpr std::pair<unsigned, const char *> kKinds[] = {
        {kLinesEndCrLf, "lines end in CR LF"},
        {kLinesEndMixed, "lines end in more than one way (CR LF, LF, CR)"},
        {kByteOrderMark, "starts with a UTF-8 byte-order mark"},
        {kNotUtf8, "holds bytes that are not UTF-8"},
        {kEmpty, "empty"},
        {kNoFinalNewline, "no newline at the end"},
    };
    constexpr std::size_t kShown = 3;
    for (const auto &[kind, words] : kKinds) {
        std::size_t count = 0;
        std::vector<std::string> first;
        for (std::size_t i = 0; i < files.size(); ++i) {
            if (checks[i].found == FileCheck::Found::unreadable || (checks[i].kinds & kind) == 0)
                continue;
            if (++count <= kShown)
                first.push_back(both(held, files[i]));
        }
        if (count == 1)
            report_error(first.front(), words);
        else if (count > 1)
            report_error(std::to_string(count) + " files, " + first_and_more(first, count, kShown),
                         words);
    }
}

// The one line of an OUT that is the upload: its cases, its bytes, and its biggest file.
std::string summary(const char *out, const std::vector<CaseFile> &files,
                    const std::vector<FileCheck> &checks, const HeldUpload &held)
{
    std::uint64_t bytes = 0;
    std::size_t biggest = 0;
    for (std::size_t i = 0; i < checks.size(); ++i) {
        bytes += checks[i].size;
        biggest = checks[i].size > checks[biggest].size ? i : biggest;
    }
    std::string line = std::string(out) + ": the upload, " + cases_text(files.size() / 2) + ", " +
                       std::to_string(bytes) + " bytes";
    if (!files.empty())
        line.append("; the biggest file ")
            .append(both(held, files[biggest]))
            .append(", ")
            .append(std::to_string(checks[biggest].size))
            .append(" bytes");
    return line;
}

} // namespace

int run_check(const char *out, const std::vector<const char *> &folders, const RunOptions &options)
{
    RunOutcome outcome;
    Package package;
    read_package(disk_source(), folders, out, options, package, outcome);
    if (!outcome.ok())
        return outcome.status();
    const std::unique_ptr<HeldUpload> held = held_upload(out);
    std::vector<std::string> names;
    bool there = false;
    if (const char *reason = held->list(names, there)) {
        report_error(std::string("cannot read ") + out, reason);
        return kExitUsage;
    }
    std::sort(names.begin(), names.end());
    if (!there) {
        // The command that makes OUT: this one without --check.
        report_error(std::string(out) + ": not there",
                     output_command(out, {folders.begin(), folders.end()}) + " makes it");
        return kExitFailed;
    }
    // What -o would leave out is told as it tells it; it changes nothing of OUT's.
    RunOutcome told;
    tell_left_out(package.left_out, told);
    const std::vector<CaseFile> files = case_files(package);
    const std::vector<FileCheck> checks = check_files(files, *held);
    Verdict verdict;
    tell_files(files, checks, *held, options, verdict);
    tell_others(names, *held, static_cast<int>(package.cases.size()), verdict);
    tell_own_files(package, *held, out, verdict);
    tell_kinds(files, checks, *held);
    if (verdict.status() == kExitOk && list_line(summary(out, files, checks, *held), options))
        return kExitFailed;
    return verdict.status();
}
