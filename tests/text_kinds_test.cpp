/*
 * Checks that TextScan reports the same kinds for a text however its bytes are split between calls
 * of feed. Each row of the table holds a text and the exact set of flags expected, so a row with 0
 * also asserts that no flag is raised. The one parameterized test runs every row through each cut
 * in two and then byte by byte.
 */
#include "text_kinds.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Text {
    const char *name;
    std::string bytes;
    unsigned kinds;
};

std::string PrintToString(const Text &t) { return t.name; }

class TextKinds : public ::testing::TestWithParam<Text> {};

// Cut in two at every place, and fed a byte at a time: a piece's edge changes nothing.
TEST_P(TextKinds, AreTheSameHoweverTheBytesAreCut)
{
    const Text &t = GetParam();
    // Both ends are included, so one piece is empty at the first and last cut. In CrLf a cut at 2
    // parts the CR from its LF, and the scan must still see one line end.
    for (std::size_t cut = 0; cut <= t.bytes.size(); ++cut) {
        TextScan scan;
        scan.feed(std::string_view(t.bytes).substr(0, cut));
        scan.feed(std::string_view(t.bytes).substr(cut));
        EXPECT_EQ(scan.kinds(), t.kinds) << "cut at " << cut;
    }
    // For the empty text feed is never called here, so kEmpty must hold for a scan that was given
    // nothing.
    TextScan bytewise;
    for (const char c : t.bytes)
        bytewise.feed(std::string_view(&c, 1));
    EXPECT_EQ(bytewise.kinds(), t.kinds);
}

// Several rows stand on either side of a limit: ED 9F BF is U+D7FF and passes, ED A0 80 would be
// U+D800 and does not. A name becomes part of the test's name, so it must be unique and hold only
// letters and digits. "\xBF" "5\n" is split because a hex escape would take the 5 as another
// digit.
INSTANTIATE_TEST_SUITE_P(
    Files, TextKinds,
    ::testing::Values(
        Text{"Plain", "3\n1 2 3\n", 0}, Text{"OneNewline", "\n", 0},
        Text{"Empty", "", kEmpty},
        Text{"CrLf", "3\r\n1 2 3\r\n", kLinesEndCrLf},
        Text{"CrLfNoFinal", "3\r\n1 2", kLinesEndCrLf | kNoFinalNewline},
        Text{"CrLfThenLf", "3\r\n1 2 3\n", kLinesEndMixed},
        Text{"LfThenCrLf", "3\n1 2 3\r\n", kLinesEndMixed},
        Text{"CrAlone", "3\r1 2 3\r", kLinesEndMixed | kNoFinalNewline},
        Text{"CrAloneAtTheEnd", "3\n1\r", kLinesEndMixed | kNoFinalNewline},
        Text{"CrLfAndCr", "a\r\nb\rc\r\n", kLinesEndMixed},
        Text{"CrInsideALine", "a\rb\n", kLinesEndMixed},
        Text{"NoFinalNewline", "42", kNoFinalNewline},
        Text{"SpaceAfterTheLast", "42\n ", kNoFinalNewline},
        Text{"ByteOrderMark", "\xEF\xBB\xBF" "5\n", kByteOrderMark},
        Text{"MarkAlone", "\xEF\xBB\xBF", kByteOrderMark | kNoFinalNewline},
        Text{"MarkLaterIsNone", "5\n\xEF\xBB\xBF\n", 0},
        Text{"Utf8", "na\xC3\xAFve \xE2\x82\xAC \xF0\x9F\x98\x80\n", 0},
        Text{"Latin1", "na\xEFve\n", kNotUtf8},
        Text{"CutAtTheEnd", "\xE2\x82", kNotUtf8 | kNoFinalNewline},
        Text{"CutByAscii", "\xE2\x82x\n", kNotUtf8},
        Text{"ContinuationAlone", "\x80\n", kNotUtf8},
        Text{"Overlong", "\xC0\xAF\n", kNotUtf8},
        Text{"OverlongOfThree", "\xE0\x80\xAF\n", kNotUtf8},
        Text{"Surrogate", "\xED\xA0\x80\n", kNotUtf8},
        Text{"LastBeforeSurrogates", "\xED\x9F\xBF\n", 0},
        Text{"PastTheLastCodePoint", "\xF4\x90\x80\x80\n", kNotUtf8},
        Text{"TheLastCodePoint", "\xF4\x8F\xBF\xBF\n", 0},
        Text{"OverlongOfFour", "\xF0\x8F\xBF\xBF\n", kNotUtf8},
        Text{"LeadPastF4", "\xF5\x80\x80\x80\n", kNotUtf8},
        Text{"TwoLeadsInARow", "\xC3\xC3\xAF\n", kNotUtf8},
        Text{"NulIsUtf8", std::string("a\0b\n", 4), 0}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
