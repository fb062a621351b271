#include "test_support.h"
#include "zip_archive.h"
#include "zip_deflater.h"

#include <gtest/gtest.h>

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
    while (numbers.size() < (3u << 20) / 2)
        numbers += std::to_string(random()) + (random() % 8 == 0 ? "\n" : " ");
    // Words again and again, in another order each time: the matches the compression level
    // decides on.
    static const char *const kWords[] = {"case", "answer", "input", "the", "of", "1000", "-1"};
    std::string words;
    while (words.size() < 300000)
        words += std::string(kWords[random() % 7]) + (random() % 10 == 0 ? "\n" : " ");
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

// An entry deflated whole, on threads or not, is the entry the writer makes of the same data
// given in pieces: a zip of either kind, and one refreshed from it, are the same bytes.
TEST(ZipDeflater, DeflatesAsTheWriterDoes)
{
    TempDir dir;
    const std::vector<std::string> data = contents();
    const std::string streamed = zip_made(dir.path() / "streamed.zip", [&](ZipWriter &zip) {
        for (std::size_t i = 0; i < data.size(); ++i) {
            const std::string name = std::to_string(i);
            ASSERT_EQ(zip.begin(name.c_str(), 1600000000, data[i].size()), nullptr);
            for (std::size_t at = 0; at < data[i].size(); at += 10000)
                ASSERT_EQ(zip.write(std::string_view(data[i]).substr(at, 10000)), nullptr);
            ASSERT_EQ(zip.end(), nullptr);
        }
    });
    for (const unsigned threads : {0U, 1U, 3U}) {
        SCOPED_TRACE(threads);
        ZipDeflater deflater(threads);
        const std::string whole = zip_made(dir.path() / "whole.zip", [&](ZipWriter &zip) {
            for (const std::string &d : data)
                deflater.give(d);
            for (std::size_t i = 0; i < data.size(); ++i) {
                const Deflated deflated = deflater.take();
                ASSERT_EQ(deflated.fault, nullptr);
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
        EXPECT_TRUE(whole == streamed) << "the zips differ";
    }
}
