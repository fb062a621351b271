#include "package_open.h"

#include "disk_files.h"
#include "folder.h"
#include "fps_files.h"
#include "stdout_file.h"
#include "tar_files.h"
#include "zip_archive.h"
#include "zip_files.h"

std::optional<Refusal> open_package(const std::string &given, const std::string &full,
                                    std::unique_ptr<PackageFiles> &files, std::string &root,
                                    LeftOut &left_out)
{
    // A folder named like a zip, a tar or an FPS file is walked as a folder.
    std::FILE *file = nullptr;
    bool found = false;
    FileStamp stamp;
    const bool fps = is_fps_name(given);
    const bool tar = is_tar_name(given);
    const char *reason = is_zip_name(given) || fps || tar
                             ? open_to_read(full.c_str(), found, file, stamp)
                             : kNotRegularFile;
    if (reason != nullptr && std::string_view(reason) == kNotRegularFile) {
        files = open_disk_files();
        root = given;
        return std::nullopt;
    }
    if (reason != nullptr || !found)
        return Refusal{"cannot read " + given,
                       reason != nullptr ? reason : fps ? "not there" : kNotAZip};
    if (tar)
        return open_tar_stream(given, file, files, root, left_out);
    if (fps)
        return open_fps_stream(given, file, stamp, files, root);
    return open_zip_stream(given, file, files, root, left_out);
}

namespace {

class DiskSource final : public PackageSource {
public:
    const char *resolve(const std::string &path, std::string &full) const override
    {
        return resolve_path(path.empty() ? "." : path.c_str(), full);
    }

    std::optional<Refusal> open(const std::string &given, const std::string &full,
                                std::unique_ptr<PackageFiles> &files, std::string &root,
                                LeftOut &left_out) const override
    {
        return open_package(given, full, files, root, left_out);
    }

    bool out_folder(const char *out, FolderId &id, std::string &full) const override
    {
        full = full_path_of(out, false);
        return folder_id(out, id) == nullptr;
    }
};

} // namespace

const PackageSource &disk_source()
{
    static const DiskSource disk;
    return disk;
}
