#include "test_support.h"
#include "zip_archive.h"
#include "zip_deflater.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Text, bytes of no pattern, runs, and pieces around the sizes minizip buffers by.
std::vector<std::string> contents()
{
    std::mt19937 random(7);
    std::string numbers;
    // One call at a time: the order two calls in one expression take is the compiler's.
    while (numbers.size() < (3u << 20) / 2) {
        numbers += std::to_string(random());
        numbers += random() % 8 == 0 ? "\n" : " ";
    }
    // Words again and again, in another order each time: the matches the compression level
    // decides on.
    static const char *const kWords[] = {"case", "answer", "input", "the", "of", "1000", "-1"};
    std::string words;
    while (words.size() < 300000) {
        words += kWords[random() % 7];
        words += random() % 10 == 0 ? "\n" : " ";
    }
    std::string noise(200000, '\0');
    for (char &c : noise)
        c = static_cast<char>(random());
    return {"",
            "1\n",
            numbers.substr(0, 65535),
            numbers.substr(0, 65537),
            numbers,
            words,
            noise,
            std::string(1 << 20, '\0'),
            numbers.substr(0, 1000) + noise.substr(0, 1000)};
}

std::string zip_made(const fs::path &path, const std::function<void(ZipWriter &)> &add)
{
    std::FILE *file = std::fopen(path.string().c_str(), "wb");
    EXPECT_NE(file, nullptr);
    ZipWriter zip(file);
    add(zip);
    EXPECT_EQ(zip.finish(), nullptr);
    return read_file(path);
}

} // namespace

// Inflates raw deflate data as zlib reads it, another decoder than the one that made it.
std::string inflated(const std::string &data, std::size_t size)
{
    std::string out(size + 1, '\0');
    z_stream z{};
    EXPECT_EQ(inflateInit2(&z, -MAX_WBITS), Z_OK);
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.data()));
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = reinterpret_cast<Bytef *>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(inflate(&z, Z_FINISH), Z_STREAM_END);
    out.resize(z.total_out);
    (void)inflateEnd(&z);
    return out;
}

// An entry deflated whole, on threads or not, reads back as its data, and the zip is the same
// bytes however many threads made it, and on every platform: its CRC is pinned.
TEST(ZipDeflater, DeflatesTheSameBytesOnAnyThreadsAndPlatform)
{
    TempDir dir;
    const std::vector<std::string> data = contents();
    const std::vector<unsigned> text = {0, 1, 1, 1, 1, 1, 0, 0, 0};
    std::string first;
    for (const unsigned threads : {0U, 1U, 3U}) {
        SCOPED_TRACE(threads);
        ZipDeflater deflater(threads);
        const std::string whole = zip_made(dir.path() / "whole.zip", [&](ZipWriter &zip) {
            for (const std::string &d : data)
                deflater.give(d);
            for (std::size_t i = 0; i < data.size(); ++i) {
                const Deflated deflated = deflater.take();
                ASSERT_EQ(deflated.fault, nullptr);
                EXPECT_EQ(deflated.size, data[i].size());
                EXPECT_EQ(deflated.crc, crc32(0, reinterpret_cast<const Bytef *>(data[i].data()),
                                              static_cast<uInt>(data[i].size())));
                EXPECT_EQ(deflated.attributes, text[i]) << i;
                EXPECT_TRUE(inflated(deflated.data, data[i].size()) == data[i]) << i;
                ZipEntry entry;
                entry.size = deflated.size;
                entry.crc = deflated.crc;
                entry.attributes = deflated.attributes;
                entry.modified = 1600000000;
                ASSERT_EQ(zip.add_deflated(std::to_string(i).c_str(), entry,
                                           [&](const auto &write) { return write(deflated.data); }),
                          nullptr);
            }
            EXPECT_EQ(deflater.waiting(), 0u);
            EXPECT_EQ(deflater.waiting_bytes(), 0u);
        });
        if (first.empty())
            first = whole;
        EXPECT_TRUE(whole == first) << "the zips differ";
    }
    const auto crc = crc32(0, reinterpret_cast<const Bytef *>(first.data()),
                           static_cast<uInt>(first.size()));
    EXPECT_EQ(crc, 7108450u) << first.size() << " bytes, 1013984 on Linux x86-64";
}
