#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

/// Reads OUT's files one at a time, for one thread.
class HeldReader {
  public:
    virtual ~HeldReader() = default;

    /// Opens OUT's file `name`, the file before it given up. `found` tells whether it is
    /// there at all. Returns nullptr, or the reason: kNotRegularFile for a folder, a link or
    /// anything else but a file.
    virtual const char *open(const std::string &name, bool &found) = 0;
    /// Reads up to `size` bytes of the file opened into `buffer`, `got` of them: none at its
    /// end, where a zip's entry is checked against its CRC. Returns nullptr, or the reason.
    virtual const char *read(char *buffer, std::size_t size, std::size_t &got) = 0;
};

/// An upload as OUT holds it, read back and never changed: a folder, or a zip.
class HeldUpload {
  public:
    virtual ~HeldUpload() = default;

    /// Every name OUT holds, a folder's or a link's too, into `names`; `there` tells whether
    /// OUT is there at all. Returns
    /// nullptr, or why it cannot be read: a zip that is damaged or holds a name twice among
    /// them.
    virtual const char *list(std::vector<std::string> &names, bool &there) = 0;
    /// A reader of OUT's files of its own, once list has passed; one for each thread.
    virtual std::unique_ptr<HeldReader> reader() const = 0;
    /// How OUT's file `name` is shown: "upload/.1.in", "upload.zip/.1.in".
    virtual std::string shown(std::string_view name) const = 0;
    /// What .info holds in the upload -o makes of `count` cases here.
    virtual std::string info(int count) const = 0;
    /// Whether -o keeps its names file in OUT.
    virtual bool keeps_names() const = 0;
};

/// OUT as -o makes it, by its name: a zip where `out` ends in .zip, a folder otherwise.
std::unique_ptr<HeldUpload> held_upload(const char *out);

/// The upload folder `out`.
std::unique_ptr<HeldUpload> held_folder(const char *out);

/// The upload zip `out`.
std::unique_ptr<HeldUpload> held_zip(const char *out);
