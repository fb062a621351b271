#include "upload_check.h"

#include "case_listing.h"
#include "names_file.h"
#include "natural_order.h"

#include <algorithm>

#include <zlib.h>

namespace {

// Whether `name` is one that a run of -o leaves in OUT, or a cut one leaves.
bool is_own_output(const std::string &name)
{
    return dotted_number(name) != 0 || name == ".info" || name == kNamesFile ||
           name == kNamesTemp || name.starts_with(kCopyPrefix);
}

} // namespace

bool HeldFiles::has(int number, bool input) const
{
    return static_cast<std::size_t>(number) < dotted.size() &&
           (dotted[static_cast<std::size_t>(number)] & (input ? 1 : 2)) != 0;
}

HeldFiles held_files(const std::vector<FolderEntry> &entries, int count)
{
    HeldFiles held;
    held.dotted.resize(static_cast<std::size_t>(count) + 1);
    for (const FolderEntry &e : entries) {
        held.ours = held.ours && is_own_output(e.name) && e.kind == EntryKind::file;
        const bool temp = e.name == kNamesTemp || e.name.starts_with(kCopyPrefix);
        held.temps_only = held.temps_only && temp;
        if (temp)
            held.temps.push_back(e.name);
        held.info = held.info || e.name == ".info";
        const int n = dotted_number(e.name);
        if (n > count)
            held.surplus.push_back(e.name);
        else if (n > 0)
            held.dotted[static_cast<std::size_t>(n)] |= e.name.ends_with(".in") ? 1 : 2;
    }
    std::sort(held.surplus.begin(), held.surplus.end(),
              [](const std::string &a, const std::string &b) { return natural_less(a, b); });
    return held;
}

bool copy_is_current(const CopyState &state)
{
    return state.held && state.same_source && state.copy && state.source &&
           *state.copy == *state.source;
}

std::vector<std::size_t> copies_to_make(const std::vector<CopyState> &states)
{
    std::vector<std::size_t> copies;
    for (std::size_t i = 0; i < states.size(); ++i)
        if (!copy_is_current(states[i]))
            copies.push_back(i);
    return copies;
}

CopyState entry_state(const ZipEntry *entry, std::string_view dotted,
                      const std::optional<FileStamp> &source)
{
    CopyState state;
    state.held = entry != nullptr && entry->name == dotted && entry->method == Z_DEFLATED;
    state.same_source = true;
    if (state.held)
        state.copy = stamp_at(entry->size, entry->modified);
    if (source)
        state.source = stamp_at(source->size, zip_time(unix_seconds(*source)));
    return state;
}
