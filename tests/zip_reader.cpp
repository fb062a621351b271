// The tests read a zip with minizip's own reader and C streams, not through the tool's layer.
#include "zip_reader.h"

#include <unzip.h>
#include <zip.h>

#include <cstdio>
#include <stdexcept>

namespace {

// The stream opened before: a narrow name cannot hold every name on Windows.
voidpf ZCALLBACK opened(voidpf opaque, const void * /*filename*/, int /*mode*/)
{
    return opaque;
}

} // namespace

namespace {

std::FILE *open_stream(const std::filesystem::path &path, bool write)
{
#ifdef _WIN32
    std::FILE *file = _wfopen(path.c_str(), write ? L"wb" : L"rb");
#else
    std::FILE *file = std::fopen(path.c_str(), write ? "wb" : "rb");
#endif
    if (file == nullptr)
        throw std::runtime_error("cannot open " + path.string());
    return file;
}

unzFile open_zip(const std::filesystem::path &path)
{
    std::FILE *file = open_stream(path, false);
    zlib_filefunc64_def functions{};
    fill_fopen64_filefunc(&functions);
    functions.zopen64_file = opened;
    functions.opaque = file;
    unzFile zip = unzOpen2_64("", &functions);
    // minizip has closed the stream where it fails.
    if (zip == nullptr)
        throw std::runtime_error("not a zip: " + path.string());
    return zip;
}

} // namespace

std::vector<std::pair<std::string, std::string>> read_zip(const std::filesystem::path &path)
{
    unzFile zip = open_zip(path);
    std::vector<std::pair<std::string, std::string>> entries;
    int code = unzGoToFirstFile(zip);
    while (code == UNZ_OK) {
        char name[4096];
        unz_file_info64 info{};
        code = unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0);
        if (code != UNZ_OK || unzOpenCurrentFile(zip) != UNZ_OK)
            break;
        std::string bytes;
        char buf[65536];
        int n = 0;
        while ((n = unzReadCurrentFile(zip, buf, sizeof buf)) > 0)
            bytes.append(buf, static_cast<std::size_t>(n));
        // The CRC is checked as the entry is closed.
        if (n < 0 || unzCloseCurrentFile(zip) != UNZ_OK) {
            code = UNZ_CRCERROR;
            break;
        }
        entries.emplace_back(name, bytes);
        code = unzGoToNextFile(zip);
    }
    unzClose(zip);
    if (code != UNZ_END_OF_LIST_OF_FILE)
        throw std::runtime_error("damaged zip: " + path.string());
    return entries;
}

std::vector<std::pair<std::string, std::string>> zip_times(const std::filesystem::path &path)
{
    unzFile zip = open_zip(path);
    std::vector<std::pair<std::string, std::string>> times;
    for (int code = unzGoToFirstFile(zip); code == UNZ_OK; code = unzGoToNextFile(zip)) {
        char name[4096];
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) !=
            UNZ_OK)
            break;
        const tm_unz &t = info.tmu_date;
        char when[32];
        (void)std::snprintf(when, sizeof when, "%04d-%02d-%02d %02d:%02d:%02d", t.tm_year,
                            t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
        times.emplace_back(name, when);
    }
    unzClose(zip);
    return times;
}

void write_test_zip(const std::filesystem::path &path, const std::vector<TestEntry> &entries)
{
    zlib_filefunc64_def functions{};
    fill_fopen64_filefunc(&functions);
    functions.zopen64_file = opened;
    functions.opaque = open_stream(path, true);
    zipFile zip = zipOpen2_64("", APPEND_STATUS_CREATE, nullptr, &functions);
    if (zip == nullptr)
        throw std::runtime_error("cannot make " + path.string());
    for (const TestEntry &e : entries) {
        zip_fileinfo info{};
        info.dosDate = e.dos_time;
        info.external_fa = (static_cast<uLong>(e.mode) << 16) | e.attributes;
        constexpr uLong kMadeOnUnix = (3 << 8) | 20;
        const int code = zipOpenNewFileInZip4_64(
            zip, e.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, e.stored ? 0 : Z_DEFLATED,
            e.stored ? 0 : Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY,
            nullptr, 0, e.mode != 0 ? kMadeOnUnix : 20, 0, 0);
        if (code != ZIP_OK ||
            zipWriteInFileInZip(zip, e.bytes.data(), static_cast<unsigned>(e.bytes.size())) !=
                ZIP_OK ||
            zipCloseFileInZip(zip) != ZIP_OK)
            throw std::runtime_error("cannot write " + path.string());
    }
    if (zipClose(zip, nullptr) != ZIP_OK)
        throw std::runtime_error("cannot finish " + path.string());
}

namespace {

void put16(std::string &s, std::size_t v)
{
    s += static_cast<char>(v & 0xff);
    s += static_cast<char>((v >> 8) & 0xff);
}

void put32(std::string &s, std::size_t v)
{
    put16(s, v & 0xffff);
    put16(s, (v >> 16) & 0xffff);
}

} // namespace

std::string raw_zip(const std::vector<RawEntry> &entries, bool last_to_first,
                    const std::string &comment)
{
    std::vector<std::size_t> order(entries.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = last_to_first ? order.size() - 1 - i : i;
    std::string local;
    std::vector<std::size_t> offsets(entries.size());
    // The fields after the signature and the version: flags, stored, time, date, CRC, sizes.
    const auto fields = [](std::string &s, const RawEntry &e) {
        const std::size_t size =
            e.said_size < 0 ? e.bytes.size() : static_cast<std::size_t>(e.said_size);
        put16(s, e.flags);
        put16(s, e.method);
        put32(s, 0x5a210000);
        put32(s, crc32(0, reinterpret_cast<const Bytef *>(e.bytes.data()),
                       static_cast<uInt>(e.bytes.size())));
        put32(s, e.bytes.size());
        put32(s, size);
        put16(s, e.name.size());
    };
    for (const std::size_t i : order) {
        if (entries[i].at >= 0)
            continue;
        offsets[i] = local.size();
        put32(local, 0x04034b50);
        put16(local, 20);
        fields(local, entries[i]);
        put16(local, 0);
        local += entries[i].name + entries[i].bytes;
    }
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].at >= 0)
            offsets[i] = static_cast<std::size_t>(entries[i].at);
    std::string central;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        put32(central, 0x02014b50);
        put16(central, entries[i].mode != 0 ? (3U << 8) | 20 : 20); // made on Unix, or MS-DOS
        put16(central, 20);
        fields(central, entries[i]);
        for (int k = 0; k < 4; ++k)
            put16(central, 0); // extra, comment, disk, internal attributes
        put32(central, static_cast<std::size_t>(entries[i].mode) << 16);
        put32(central, offsets[i]);
        central += entries[i].name;
    }
    std::string end;
    put32(end, 0x06054b50);
    put32(end, 0);
    put16(end, entries.size());
    put16(end, entries.size());
    put32(end, central.size());
    put32(end, local.size());
    put16(end, comment.size());
    return local + central + end + comment;
}

void write_raw_zip(const std::filesystem::path &path, const std::vector<RawEntry> &entries,
                   bool last_to_first, const std::string &comment)
{
    std::FILE *file = open_stream(path, true);
    const std::string bytes = raw_zip(entries, last_to_first, comment);
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (std::fclose(file) != 0 || !written)
        throw std::runtime_error("cannot write " + path.string());
}
