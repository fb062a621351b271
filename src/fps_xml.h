#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

/// A file an FPS file's problem holds, as HUSTOJ's import writes it into the problem's data
/// folder.
struct FpsFile {
    std::string name;        ///< sample.in, sample.out, NAME.in, NAME.out, or testK.in, testK.out
    std::uint64_t begin = 0; ///< where its element's content starts in the FPS file, in bytes
    std::uint64_t end = 0;   ///< where its end tag starts
    std::uint64_t size = 0;  ///< its bytes as written: the element's own text, CR LF made LF
    std::uint32_t crc = 0;   ///< their CRC-32
};

/// Reads the next piece of an XML text into `buffer`, of at most `size` bytes, its length into
/// `got`: 0 at its end. Returns nullptr, or the reason it cannot.
using XmlPieces = std::function<const char *(char *buffer, std::size_t size, std::size_t &got)>;

/// Reads an FPS file, streamed through `read`, into `files`: of its one problem (`/fps/item`),
/// the first sample_input and sample_output as sample.in and sample.out where not empty, and
/// each test_input and test_output as NAME.in and NAME.out by its name, else as testK.in and
/// testK.out, K counting that element's kind from 0; in the order the file holds them. Memory
/// does not grow with a test's size. Returns nullptr, or why the file is refused whole: no XML,
/// or damaged; a root other than fps; not one item; an encoding other than UTF-8; a DTD inside
/// it, or an entity it does not define, which are not read; a name that is no file's, or a
/// file named twice.
std::string index_fps(const XmlPieces &read, std::vector<FpsFile> &files);

/// The bytes of an FPS file's test, whose element's content (FpsFile's begin to end) `read`
/// streams, as HUSTOJ writes them: its own text, CR LF made LF, to `take` in pieces, stopping
/// at the first reason it returns. Returns nullptr, or the reason.
const char *read_fps_text(const XmlPieces &read,
                          const std::function<const char *(std::string_view)> &take);
