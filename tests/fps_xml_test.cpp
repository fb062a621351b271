/*
 * Checks that the tests in an FPS XML document are found, read back byte for byte, or refused with
 * an exact reason. index_fps makes one pass over the whole document and fills a list of FpsFile
 * entries; read_fps_text then decodes the range between an entry's begin and end. Both pull their
 * input through a callback, which pieces() builds over a string, so the same document can arrive
 * in reads of different sizes. The last test takes the route through a file on disk, where a test
 * is asked for by name after the file has been rewritten.
 */
#include "fps_files.h"
#include "fps_xml.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

namespace {

// Pieces of `text` of at most `size` bytes, from `from` to `to`.
XmlPieces pieces(const std::string &text, std::size_t size, std::size_t from = 0,
                 std::size_t to = std::string::npos)
{
    // The position is shared, so copies of the callback continue one read instead of each starting
    // over. The text is held by reference and must outlive the callback.
    auto at = std::make_shared<std::size_t>(from);
    // The default `to` is npos, which this cuts down to the text's length. `from` must not exceed
    // the result, or the unsigned end - *at below wraps around.
    const std::size_t end = std::min(to, text.size());
    return [&text, size, at, end](char *buffer, std::size_t most, std::size_t &got) {
        got = std::min({size, most, end - *at});
        std::copy_n(text.data() + *at, got, buffer);
        *at += got;
        // A null return means the read succeeded; the end of the input shows as got being 0.
        return nullptr;
    };
}

using Files = std::map<std::string, std::string>;

// The files `xml` holds, each name with its bytes as read back, every read in pieces of
// `size`; or {"refused", why}.
Files files_of(const std::string &xml, std::size_t size)
{
    std::vector<FpsFile> files;
    // index_fps tells success by an empty string, read_fps_text by a null pointer.
    if (std::string why = index_fps(pieces(xml, size), files); !why.empty())
        return {{"refused", why}};
    Files read;
    for (const FpsFile &f : files) {
        std::string bytes;
        // begin and end count bytes of the raw XML, while size counts decoded bytes: a test
        // written as "&lt;" spans 4 bytes and has size 1. Each file gets a fresh callback limited
        // to its own range.
        EXPECT_EQ(read_fps_text(pieces(xml, size, f.begin, f.end), [&](std::string_view b) {
                      bytes.append(b);
                      return nullptr;
                  }),
                  nullptr);
        EXPECT_EQ(bytes.size(), f.size) << f.name;
        read[f.name] = bytes;
    }
    return read;
}

std::string fps(const std::string &item)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<fps version=\"1.2\"><generator name=\"x\"/>"
           "<item><title><![CDATA[A+B]]></title>" +
           item + "</item></fps>\n";
}

TEST(FpsXml, HoldsTheFilesHustojWrites)
{
    struct Row {
        const char *name;
        std::string xml;
        Files files;
    };
    // A test without a name takes its number from its place among all tests of its kind, named
    // ones included: after "big", which uses up 0, the next input is test1.in. Inputs and outputs
    // count separately, so test1.out pairs with it.
    const std::vector<Row> rows = {
        {"named and counted, the sample too",
         fps("<sample_input>1 2</sample_input><sample_output>3</sample_output>"
             "<test_input name=\"big\">9 9\n</test_input><test_input>5 5</test_input>"
             "<test_output name=\"big\">18\n</test_output><test_output>10</test_output>"),
         {{"sample.in", "1 2"}, {"sample.out", "3"}, {"big.in", "9 9\n"}, {"test1.in", "5 5"},
          {"big.out", "18\n"}, {"test1.out", "10"}}},
        // XML makes every line end LF; HUSTOJ makes the CR LF of a reference LF, and keeps a
        // CR alone.
        {"text, CDATA, references, line ends",
         fps("<test_input><![CDATA[a<b\r\n]]>&lt;&#13;&#10;c&#13;\r\nd</test_input>"
             "<test_output>x&#13;</test_output>"),
         {{"test0.in", "a<b\n<\nc\nd"}, {"test0.out", "x\r"}}},
        {"an element's own text alone", fps("<test_input>a<b>zz</b>c</test_input><test_output/>"),
         {{"test0.in", "ac"}, {"test0.out", ""}}},
        {"an empty sample is not written, an item's first sample is",
         fps("<sample_input></sample_input><sample_output>1</sample_output>"
             "<sample_output>2</sample_output>"),
         {{"sample.out", "1"}}},
        {"a test deeper than an item's is none",
         fps("<description><test_input>1</test_input></description>"), {}},
    };
    for (const Row &row : rows)
        for (const std::size_t size : {std::size_t{1}, std::size_t{3}, std::size_t{1} << 16}) {
            SCOPED_TRACE(std::string(row.name) + ", pieces of " + std::to_string(size));
            EXPECT_EQ(files_of(row.xml, size), row.files);
        }
}

TEST(FpsXml, RefusesWhatItCannotReadWhole)
{
    struct Row {
        std::string xml;
        std::string refused;
    };
    // Expanding b would give ten times ten letters, 100 in all. That is small, so the refusal
    // rests on the declaration and not on the size reached.
    const std::string bomb = "<?xml version=\"1.0\"?><!DOCTYPE fps [<!ENTITY a \"aaaaaaaaaa\">"
                             "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">]>"
                             "<fps><item><test_input>&b;</test_input></item></fps>";
    // The long name has 253 letters and ".in" makes it 256 bytes, one above the usual limit of 255
    // for a file name. The last two rows clash with names that are not spelled out in the XML:
    // sample.in from the sample, test0.in from the numbering.
    const std::vector<Row> rows = {
        {"<fps><item><test_input>1", "not XML, or damaged: no element found at line 1"},
        {"<problem><item/></problem>", "its root is problem, not fps: no FPS file"},
        {"<fps/>", "it holds no problem (item)"},
        {"<fps><item/><item/></fps>", "it holds more than one problem (item): give each a file of its own"},
        {bomb, "it declares a DTD inside it, whose entities are not read"},
        {"<!DOCTYPE fps SYSTEM \"fps.dtd\"><fps><item><test_input>&x;</test_input></item></fps>",
         "it uses the entity &x;, which it does not define"},
        {"<?xml version=\"1.0\" encoding=\"GBK\"?><fps><item/></fps>",
         "it is in GBK, and an FPS file is read in UTF-8"},
        {fps("<test_input name=\"../x\">1</test_input>"), "names a test ../x.in, which is no file's name"},
        {fps("<test_input name=\"a\\b\">1</test_input>"), "names a test a\\b.in, which is no file's name"},
        {fps("<test_input name=\"" + std::string(253, 'n') + "\">1</test_input>"),
         "names a test " + std::string(253, 'n') + ".in, which is no file's name"},
        {fps("<sample_input>1</sample_input><test_input name=\"sample\">2</test_input>"),
         "holds the test sample.in twice"},
        {fps("<test_input>1</test_input><test_input name=\"test0\">2</test_input>"),
         "holds the test test0.in twice"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.xml.substr(0, 120));
        EXPECT_EQ(files_of(row.xml, 7), (Files{{"refused", row.refused}}));
    }
}

// What `take` refuses stops the read, with its reason.
TEST(FpsXml, StopsWhereItsReaderStops)
{
    // 200000 bytes need at least four reads of 65536, so a reader that went on after the refusal
    // would show in the counts below.
    const std::string xml = fps("<test_input>" + std::string(200000, 'x') + "</test_input>");
    std::vector<FpsFile> files;
    ASSERT_EQ(index_fps(pieces(xml, 1 << 16), files), "");
    ASSERT_EQ(files.size(), 1U);
    EXPECT_EQ(files[0].size, 200000U);
    int calls = 0;
    int reads = 0;
    const XmlPieces read = pieces(xml, 1 << 16, files[0].begin, files[0].end);
    EXPECT_STREQ(read_fps_text(
                     [&](char *buffer, std::size_t size, std::size_t &got) {
                         ++reads;
                         return read(buffer, size, got);
                     },
                     [&](std::string_view) {
                         ++calls;
                         return "full";
                     }),
                 "full");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(reads, 1);
    // A test changed since it was indexed: its end tag is gone.
    EXPECT_STREQ(read_fps_text(pieces(xml, 7, files[0].begin, files[0].end - 1),
                               [](std::string_view) { return nullptr; }),
                 nullptr);
    // An end tag inside a range closes an element that the range never opened, so the range no
    // longer holds one test's text.
    EXPECT_STREQ(read_fps_text(pieces("a</b>c", 7), [](std::string_view) { return nullptr; }),
                 "the FPS file changed as it was read");
    // A read that fails is told as it failed, as it is where the file is first read through.
    const XmlPieces failing = [](char *, std::size_t, std::size_t &got) {
        // Nothing is delivered, just as at the end of the input; only the returned reason tells
        // the two apart.
        got = 0;
        return "Input/output error";
    };
    EXPECT_STREQ(read_fps_text(failing, [](std::string_view) { return nullptr; }),
                 "Input/output error");
    EXPECT_EQ(index_fps(failing, files), "Input/output error");
}

// A test read from an FPS file that changed since it was opened is refused, never copied as
// it now reads.
TEST(FpsFiles, RefuseATestChangedSinceTheyWereOpened)
{
    TempDir dir;
    const std::string path = (dir.path() / "p.xml").string();
    const std::string xml = fps("<test_input>12345</test_input><test_output>1</test_output>");
    write_file(dir.path() / "p.xml", xml);
    bool found = false;
    std::FILE *file = nullptr;
    FileStamp stamp;
    ASSERT_EQ(open_to_read(path.c_str(), found, file, stamp), nullptr);
    std::unique_ptr<PackageFiles> files;
    std::string root;
    ASSERT_FALSE(open_fps_stream("p.xml", file, stamp, files, root).has_value());
    std::string changed = xml;
    // The replacement has the same length, so every offset and size still fits and only the
    // content differs.
    changed.replace(changed.find("12345"), 5, "12346");
    write_file(dir.path() / "p.xml", changed);
    bool reading = false;
    // The output's own bytes are unchanged, so it still reads: a change refuses the test it
    // touches, not the whole file.
    EXPECT_STREQ(files->read("p.xml/test0.out", [](std::uint64_t, std::int64_t) { return nullptr; },
                             [](std::string_view) { return nullptr; }, reading),
                 nullptr);
    EXPECT_STREQ(files->read("p.xml/test0.in", [](std::uint64_t, std::int64_t) { return nullptr; },
                             [](std::string_view) { return nullptr; }, reading),
                 "the FPS file changed as it was read");
    EXPECT_TRUE(reading);
}

} // namespace
