/*
 * Reads an upload folder back through the HeldUpload interface, and chooses between folder and zip
 * by the name given. HeldFolder lists the names, and each FolderReader it makes opens files by
 * joining such a name to the folder's path.
 */
#include "held_upload.h"

#include "folder.h"
#include "info_file.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string_view>
#include <utility>

namespace {

class FolderReader final : public HeldReader {
  public:
    explicit FolderReader(std::string out) : out_(std::move(out)) {}

    const char *open(const std::string &name, bool &found) override
    {
        FileStamp stamp;
        return file_.open(join_path(out_, name).c_str(), found, stamp);
    }

    const char *read(char *buffer, std::size_t size, std::size_t &got) override
    {
        return file_.read(buffer, size, got);
    }

  private:
    std::string out_;
    FileReader file_;
};

class HeldFolder final : public HeldUpload {
  public:
    explicit HeldFolder(const char *out) : out_(out) {}

    // Three outcomes: a folder is listed; something else under that name sets `there` and returns
    // the reason; in the remaining cases `there` is false, no reason is returned and `names` is
    // left as it was. Names are added to what `names` already holds.
    const char *list(std::vector<std::string> &names, bool &there) override
    {
        // As -o takes OUT: a folder, or a name it could make one of; a link is neither.
        bool existed = false;
        const char *reason = preview_make_folder(out_.c_str(), existed);
        there = existed || (reason != nullptr && std::string_view(reason) == kNotAFolder);
        if (!existed)
            return there ? reason : nullptr;
        std::vector<FolderEntry> entries;
        if (const char *why = list_folder(entries, out_.c_str()))
            return why;
        std::transform(entries.begin(), entries.end(), std::back_inserter(names),
                       [](FolderEntry &e) { return std::move(e.name); });
        return nullptr;
    }

    std::unique_ptr<HeldReader> reader() const override
    {
        // The reader copies the path and shares nothing with this object, so readers do not
        // disturb each other.
        return std::make_unique<FolderReader>(out_);
    }

    std::string shown(std::string_view name) const override { return join_path(out_, name); }
    std::string info(int count) const override { return info_text(count, kLineEnd); }
    bool keeps_names() const override { return true; }

  private:
    std::string out_;
};

} // namespace

std::unique_ptr<HeldUpload> held_folder(const char *out) { return std::make_unique<HeldFolder>(out); }

std::unique_ptr<HeldUpload> held_upload(const char *out)
{
    return is_zip_name(out) ? held_zip(out) : held_folder(out);
}
