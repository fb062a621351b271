/*
 * Reads an upload zip back through the HeldUpload interface. HeldZip::list goes through the
 * archive once and fills a map from name to entry; the readers made afterwards look names up in
 * that map, and each opens the zip for itself. So list has to come before reader, and the HeldZip
 * has to outlive its readers.
 */
#include "held_upload.h"

#include "folder.h"
#include "info_file.h"
#include "stdout_file.h"
#include "zip_archive.h"

#include <cstdio>
#include <map>
#include <optional>
#include <utility>

namespace {

using Entries = std::map<std::string, ZipEntry, std::less<>>;

class ZipEntryReader final : public HeldReader {
  public:
    // A constructor cannot return a reason, so a failure is kept in `reason_` and open reports it.
    ZipEntryReader(const std::string &out, const Entries &entries) : entries_(entries)
    {
        bool found = false;
        std::FILE *file = nullptr;
        FileStamp stamp;
        reason_ = open_to_read(out.c_str(), found, file, stamp);
        if (reason_ == nullptr && !found)
            reason_ = "the zip is gone";
        if (reason_ == nullptr)
            zip_.emplace(file);
    }

    const char *open(const std::string &name, bool &found) override
    {
        // A name not in the map returns null with `found` false, unless the zip itself could not
        // be opened.
        const auto entry = entries_.find(name);
        found = entry != entries_.end();
        if (!found || reason_ != nullptr)
            return reason_;
        if (entry->second.folder || entry->second.link)
            return kNotRegularFile;
        return zip_->open_entry(entry->second);
    }

    const char *read(char *buffer, std::size_t size, std::size_t &got) override
    {
        // Needs an open that returned null with `found` true: `zip_` is empty where the zip could
        // not be opened.
        return zip_->read_some(buffer, size, got);
    }

  private:
    const Entries &entries_;
    const char *reason_ = nullptr;
    std::optional<ZipReader> zip_;
};

class HeldZip final : public HeldUpload {
  public:
    explicit HeldZip(const char *out) : out_(out) {}

    // Meant to run once for each object: `entries_` is not emptied, so a second run would take the
    // first name it meets for a duplicate.
    const char *list(std::vector<std::string> &names, bool &there) override
    {
        std::FILE *file = nullptr;
        FileStamp stamp;
        if (const char *reason = open_to_read(out_.c_str(), there, file, stamp))
            return reason;
        if (!there)
            return nullptr;
        ZipReader zip(file);
        const char *twice = nullptr;
        const char *fault = zip.list([&](ZipEntry &e) {
            // Copied first, since `e` is moved into the map while the name is still needed for
            // `names` or the message.
            std::string name = e.name;
            if (!entries_.emplace(name, std::move(e)).second) {
                twice_ = "the zip holds " + name + " twice";
                twice = twice_.c_str();
                return false;
            }
            names.push_back(std::move(name));
            return true;
        });
        return fault != nullptr ? fault : twice;
    }

    std::unique_ptr<HeldReader> reader() const override
    {
        return std::make_unique<ZipEntryReader>(out_, entries_);
    }

    std::string shown(std::string_view name) const override
    {
        return join_path(out_, name);
    }
    // As a run on Windows writes it, wherever the zip is made.
    std::string info(int count) const override { return info_text(count, "\r\n"); }
    bool keeps_names() const override { return false; }

  private:
    std::string out_;
    Entries entries_;
    // Holds the text that list returns a pointer to, which would otherwise dangle once list ends.
    std::string twice_;

};

} // namespace

std::unique_ptr<HeldUpload> held_zip(const char *out) { return std::make_unique<HeldZip>(out); }
