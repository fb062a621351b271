#pragma once

#include "folder.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

/// An entry of a tar archive, as its header gives it.
struct TarEntry {
    std::string name;    ///< as the archive holds it, "/" between its folders
    EntryKind kind = EntryKind::other;
    std::string link;    ///< where a link leads: a symbolic one's target, or a hard one's name
    bool hard = false;   ///< a hard link, whose target is another entry's name
    std::int64_t modified = 0; ///< seconds since 1970, UTC
};

/// Reads a tar archive's entries in turn, through libarchive's tar reader
/// (`third_party/libarchive`), from a stream the platform layer opened: plain, or gzipped,
/// as its first bytes tell, unpacked by zlib, which checks each member's CRC and length.
class TarReader {
  public:
    /// Reads the archive open to read in `file`, which the reader does not take over.
    explicit TarReader(std::FILE *file);
    ~TarReader();
    TarReader(const TarReader &) = delete;
    TarReader &operator=(const TarReader &) = delete;

    /// Starts again from the archive's first byte. Returns nullptr, or the reason.
    const char *rewind();
    /// The next entry into `entry`; `end` tells there is none, once the rest of the file is
    /// read through and found whole. Returns nullptr, or why the archive is damaged.
    const char *next(TarEntry &entry, bool &end);
    /// Gives the data of the entry `next` gave last to `take` in pieces, stopping at the first
    /// to return a reason. Returns nullptr, or the reason; `reading` tells whether reading
    /// the archive failed, not `take`.
    const char *read(const std::function<const char *(std::string_view)> &take, bool &reading);

  private:
    struct State;
    std::unique_ptr<State> state_;
};
