/*
 * Reads an FPS problem file with expat, once to index its tests and later to stream one test's
 * text out. In index_fps the handlers share an Index: start opens a file, text measures it through
 * CrLf, and end checks its name and adds it to the list. Only a test's byte range, size and CRC
 * are kept, not its text. read_fps_text takes the bytes of such a range, parses them inside an
 * element of its own and passes the text through the same CrLf, so both passes yield the same
 * bytes.
 */
#include "fps_xml.h"

#include <expat.h>
#include <libdeflate.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <memory>
#include <unordered_set>
#include <utility>

namespace {

constexpr std::size_t kPiece = std::size_t{64} * 1024;

// HUSTOJ makes every CR LF LF: one met across two pieces too.
class CrLf {
  public:
    // A CR that ends a piece is held back until the next piece shows whether an LF follows: "a\r"
    // then "\nb" gives "a" and "\nb", while "a\r" then "b" gives "a", "\r" and "b". Expat has
    // already made literal line ends LF, so a CR seen here was written as a character reference
    // such as &#13;.
    template <typename Out> void feed(std::string_view s, const Out &out)
    {
        if (cr_ && !s.empty()) {
            cr_ = false;
            if (s.front() != '\n')
                out("\r");
        }
        for (std::size_t cut = s.find('\r'); cut != std::string_view::npos; cut = s.find('\r')) {
            if (cut + 1 == s.size()) {
                out(s.substr(0, cut));
                cr_ = true;
                return;
            }
            out(s.substr(0, cut + (s[cut + 1] == '\n' ? 0 : 1)));
            s.remove_prefix(cut + 1);
        }
        out(s);
    }
    // Called where a text ends: a CR still held has no LF to come, so it is given out, and the
    // object is ready for the next text.
    template <typename Out> void finish(const Out &out)
    {
        if (cr_)
            out("\r");
        cr_ = false;
    }

  private:
    bool cr_ = false;
};

// Why `parser` stopped: `stopped` where a handler stopped it.
std::string parse_fault(XML_Parser parser, const std::string &stopped)
{
    // After XML_StopParser expat's own error says only that parsing was aborted, so the handler's
    // reason goes first.
    if (!stopped.empty())
        return stopped;
    return std::string("not XML, or damaged: ") + XML_ErrorString(XML_GetErrorCode(parser)) +
           " at line " + std::to_string(XML_GetCurrentLineNumber(parser));
}

struct ParserFree {
    void operator()(XML_Parser p) const { XML_ParserFree(p); }
};
using Parser = std::unique_ptr<std::remove_pointer_t<XML_Parser>, ParserFree>;

// Feeds `read`'s pieces to `parser`, between `before` and `after`. Returns whether it took them
// all; where the reader failed, `fault` is its reason.
bool feed_all(XML_Parser parser, const XmlPieces &read, std::string_view before,
              std::string_view after, const char *&fault)
{
    const auto feed = [&](std::string_view data, bool last) {
        return XML_Parse(parser, data.data(), static_cast<int>(data.size()), last ? 1 : 0) ==
               XML_STATUS_OK;
    };
    std::array<char, kPiece> buffer;
    bool fed = feed(before, false);
    // `got` starts at 1 only to enter the loop; a read of 0 bytes feeds `after` as the last piece
    // and ends it.
    for (std::size_t got = 1; fed && got != 0;) {
        if ((fault = read(buffer.data(), buffer.size(), got)) != nullptr)
            return false;
        fed = feed(got != 0 ? std::string_view(buffer.data(), got) : after, got == 0);
    }
    return fed;
}

} // namespace

namespace {

// What index_fps knows as it streams: where it is, and the file it is reading.
struct Index {
    XML_Parser parser = nullptr;
    std::vector<FpsFile> *files = nullptr;
    std::string stopped;
    std::uint64_t depth = 0;
    std::uint64_t items = 0;
    bool in_item = false;
    bool in_file = false;
    bool sample = false;
    bool samples_seen[2] = {false, false};
    std::uint64_t tests[2] = {0, 0}; ///< test_input's and test_output's met
    std::uint64_t raw = 0;           ///< the file's bytes before CR LF is made LF
    CrLf crlf;
    FpsFile file;
    // Names met so far, an empty sample's too, though that file is left out of `files`.
    std::unordered_set<std::string> names;

    // Keeps the first reason: expat may still call a handler after it is stopped, and a later
    // complaint must not replace the cause.
    void stop(std::string why)
    {
        if (stopped.empty())
            stopped = std::move(why);
        (void)XML_StopParser(parser, XML_FALSE);
    }
    void add(std::string_view bytes)
    {
        file.size += bytes.size();
        file.crc = libdeflate_crc32(file.crc, bytes.data(), bytes.size());
    }
};

// The file the element `name` of an item is, into `index.file`; false where it is none.
bool file_of(Index &index, std::string_view name, const XML_Char **attributes)
{
    const bool input = name == "sample_input" || name == "test_input";
    if (!input && name != "sample_output" && name != "test_output")
        return false;
    const char *ext = input ? ".in" : ".out";
    index.sample = name.starts_with("sample");
    if (index.sample) {
        // HUSTOJ takes an item's first.
        if (std::exchange(index.samples_seen[input ? 0 : 1], true))
            return false;
        index.file = {std::string("sample") + ext};
        return true;
    }
    std::string named;
    for (const XML_Char **a = attributes; *a != nullptr; a += 2)
        if (std::string_view(a[0]) == "name")
            named = a[1];
    // Counts the named ones too: of three test_input, the second named big, come test0.in, big.in
    // and test2.in.
    const std::uint64_t k = index.tests[input ? 0 : 1]++;
    index.file = {(named.empty() ? "test" + std::to_string(k) : named) + ext};
    return true;
}

void XMLCALL start(void *data, const XML_Char *name, const XML_Char **attributes)
{
    auto &index = *static_cast<Index *>(data);
    const std::string_view element(name);
    ++index.depth;
    if (index.depth == 1 && element != "fps")
        index.stop("its root is " + std::string(element) + ", not fps: no FPS file");
    if (index.depth == 2 && element == "item") {
        index.in_item = true;
        if (++index.items > 1)
            index.stop("it holds more than one problem (item): give each a file of its own");
    }
    if (index.depth == 3 && index.in_item && file_of(index, element, attributes)) {
        index.in_file = true;
        index.raw = 0;
        // The tag's offset plus its length is the first byte of content: a test_input tag at byte
        // 100, 12 bytes long with its brackets, gives 112.
        index.file.begin = static_cast<std::uint64_t>(XML_GetCurrentByteIndex(index.parser)) +
                           static_cast<std::uint64_t>(XML_GetCurrentByteCount(index.parser));
    }
}

// Whether `name` is a file's name in the folder HUSTOJ writes it to.
bool is_file_name(std::string_view name)
{
    // The extension is already in `name`: a name attribute of 252 bytes passes as .in (255) and
    // fails as .out (256).
    return name.size() <= 255 && name.find_first_of("/\\") == std::string_view::npos;
}

void XMLCALL end(void *data, const XML_Char * /*name*/)
{
    auto &index = *static_cast<Index *>(data);
    // `depth` still counts the element being closed, so an element nested in a test, at depth 4,
    // does not end the file.
    if (index.depth == 3 && index.in_file) {
        index.in_file = false;
        // Of an element <test_input/>, the end of its one tag, where its content starts.
        index.file.end = static_cast<std::uint64_t>(XML_GetCurrentByteIndex(index.parser));
        // Comes before the file is stored, as a CR held at its end still adds to size and CRC.
        index.crlf.finish([&](std::string_view b) { index.add(b); });
        if (!is_file_name(index.file.name))
            index.stop("names a test " + index.file.name + ", which is no file's name");
        else if (!index.names.insert(index.file.name).second)
            index.stop("holds the test " + index.file.name + " twice");
        else if (!index.sample || index.raw != 0)
            index.files->push_back(std::move(index.file));
    }
    if (index.depth == 2)
        index.in_item = false;
    --index.depth;
}

void XMLCALL text(void *data, const XML_Char *s, int length)
{
    auto &index = *static_cast<Index *>(data);
    // Only the element's own text counts: text inside a child element, at depth 4, is passed over.
    if (index.depth != 3 || !index.in_file)
        return;
    index.raw += static_cast<std::uint64_t>(length);
    index.crlf.feed(std::string_view(s, static_cast<std::size_t>(length)),
                    [&](std::string_view b) { index.add(b); });
}

// The parser is created with UTF-8, which overrides the encoding a file declares, so without this
// check text in another encoding would be misread or called damaged. US-ASCII passes because its
// bytes are UTF-8 as they stand.
void XMLCALL declaration(void *data, const XML_Char * /*version*/, const XML_Char *encoding,
                         int /*standalone*/)
{
    const std::string given = encoding != nullptr ? encoding : "UTF-8";
    std::string name = given;
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return std::toupper(c); });
    if (name != "UTF-8" && name != "US-ASCII")
        static_cast<Index *>(data)->stop("it is in " + given +
                                         ", and an FPS file is read in UTF-8");
}

void XMLCALL doctype(void *data, const XML_Char * /*name*/, const XML_Char * /*system*/,
                     const XML_Char * /*public_id*/, int internal)
{
    // Its entities could make a few bytes into gigabytes.
    if (internal != 0)
        static_cast<Index *>(data)->stop(
            "it declares a DTD inside it, whose entities are not read");
}

// Expat calls this for an undefined entity where the file names an external DTD that was not read;
// without one it reports an error itself. Stopping keeps a test from losing that text unnoticed.
void XMLCALL skipped(void *data, const XML_Char *name, int /*parameter*/)
{
    static_cast<Index *>(data)->stop("it uses the entity &" + std::string(name) +
                                     ";, which it does not define");
}

} // namespace

// On a refusal `files` may still hold the tests met before it, so it is whole only where the
// returned string is empty.
std::string index_fps(const XmlPieces &read, std::vector<FpsFile> &files)
{
    files.clear();
    const Parser parser(XML_ParserCreate("UTF-8"));
    if (!parser)
        return "out of memory";
    Index index;
    index.parser = parser.get();
    index.files = &files;
    XML_SetUserData(parser.get(), &index);
    XML_SetElementHandler(parser.get(), start, end);
    XML_SetCharacterDataHandler(parser.get(), text);
    XML_SetXmlDeclHandler(parser.get(), declaration);
    XML_SetStartDoctypeDeclHandler(parser.get(), doctype);
    XML_SetSkippedEntityHandler(parser.get(), skipped);
    // With nothing fed before the file, expat's byte offsets are the file's own, as begin and end
    // need.
    if (const char *fault = nullptr; !feed_all(parser.get(), read, {}, {}, fault))
        return fault != nullptr ? fault : parse_fault(parser.get(), index.stopped);
    if (index.items == 0)
        return "it holds no problem (item)";
    return {};
}

namespace {

struct Text {
    XML_Parser parser = nullptr;
    const std::function<const char *(std::string_view)> *take = nullptr;
    std::uint64_t depth = 0;
    CrLf crlf;
    const char *stopped = nullptr;

    void out(std::string_view bytes)
    {
        if (stopped != nullptr || bytes.empty())
            return;
        if ((stopped = (*take)(bytes)) != nullptr)
            (void)XML_StopParser(parser, XML_FALSE);
    }
};

} // namespace

const char *read_fps_text(const XmlPieces &read,
                          const std::function<const char *(std::string_view)> &take)
{
    const Parser parser(XML_ParserCreate("UTF-8"));
    if (!parser)
        return "out of memory";
    Text t;
    t.parser = parser.get();
    t.take = &take;
    XML_SetUserData(parser.get(), &t);
    XML_SetElementHandler(
        parser.get(),
        [](void *d, const XML_Char *, const XML_Char **) { ++static_cast<Text *>(d)->depth; },
        [](void *d, const XML_Char *) { --static_cast<Text *>(d)->depth; });
    XML_SetCharacterDataHandler(parser.get(), [](void *d, const XML_Char *s, int length) {
        auto &t = *static_cast<Text *>(d);
        // Depth 1 is the wrapping element, as depth 3 is the test's in index_fps, so a child's
        // text is left out here too.
        if (t.depth == 1)
            t.crlf.feed(std::string_view(s, static_cast<std::size_t>(length)),
                        [&](std::string_view b) { t.out(b); });
    });
    // Its element's content, as the one element of a document of its own.
    const char *fault = nullptr;
    // A range has no root element, which XML requires. Wrapped, 1 &lt; 2 comes out as 1 < 2, and
    // an empty range is still a whole document.
    const bool fed = feed_all(parser.get(), read, "<x>", "</x>", fault);
    if (fault != nullptr)
        return fault;
    // A stop by `take` makes `fed` false as well, so its reason is looked at before that.
    if (t.stopped != nullptr)
        return t.stopped;
    // The file was read whole as it was indexed: what fails now is a file changed since.
    if (!fed)
        return "the FPS file changed as it was read";
    t.crlf.finish([&](std::string_view b) { t.out(b); });
    return t.stopped;
}
