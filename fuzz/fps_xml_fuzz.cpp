// Feeds arbitrary text to the FPS reader, in pieces of a size its first byte gives: it may
// refuse the text, never crash, and each test it finds reads back as many bytes as it said.
#include "fps_xml.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

namespace {

XmlPieces pieces(std::string_view text, std::size_t size)
{
    auto rest = std::make_shared<std::string_view>(text);
    return [rest, size](char *buffer, std::size_t most, std::size_t &got) {
        got = std::min({size, most, rest->size()});
        std::copy_n(rest->data(), got, buffer);
        rest->remove_prefix(got);
        return nullptr;
    };
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::size_t piece = data[0] % 16 + 1;
    const std::string_view text(reinterpret_cast<const char *>(data) + 1, size - 1);
    std::vector<FpsFile> files;
    if (!index_fps(pieces(text, piece), files).empty())
        return 0;
    for (const FpsFile &f : files) {
        if (f.begin > f.end || f.end > text.size())
            std::abort();
        std::uint64_t read = 0;
        const char *why = read_fps_text(pieces(text.substr(f.begin, f.end - f.begin), piece),
                                        [&](std::string_view b) {
                                            read += b.size();
                                            return nullptr;
                                        });
        if (why != nullptr || read != f.size)
            std::abort();
    }
    return 0;
}
