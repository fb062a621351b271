/*
 * Feeds text through a temporary file to the count reader and checks both what it returns and
 * where it leaves the stream. The status decides which other fields of a row are compared: the
 * value when the number fits an int, the text when it does not, and neither when there is no
 * number.
 */
#include "count_reader.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <ostream>
#include <string>

namespace {

struct CountCase {
    std::string input;
    CountStatus status;
    int value;        // when ok
    std::string text; // when out of range
    int next;         // the first character left unread, or EOF
};

// Escapes newlines and tabs, so rows of white space can be told apart in a failure message.
void PrintTo(const CountCase &c, std::ostream *os)
{
    *os << ::testing::PrintToString(c.input);
}

class CountReader : public ::testing::TestWithParam<CountCase> {};

TEST_P(CountReader, ReadsLikeScanfButDetectsOverflow)
{
    const CountCase &c = GetParam();
    std::FILE *in = std::tmpfile();
    ASSERT_NE(in, nullptr);
    std::fwrite(c.input.data(), 1, c.input.size(), in);
    // Goes back to the first byte; C also requires a reposition or flush between writing and
    // reading on one stream.
    std::rewind(in);

    CaseCount count = read_case_count(in);
    EXPECT_EQ(count.status, c.status);
    if (c.status == CountStatus::ok) {
        EXPECT_EQ(count.value, c.value);
    }
    if (c.status == CountStatus::out_of_range) {
        EXPECT_EQ(count.text, c.text);
    }
    // Where no number was found the stream position is left unchecked, so the EOF in those rows,
    // such as "-x", asserts nothing.
    if (c.status != CountStatus::missing) {
        EXPECT_EQ(std::getc(in), c.next) << "the reader must stop right after the number";
    }
    std::fclose(in);
}

// Long enough to show the reported text being cut: of the 100 digits, 40 are kept and "..."
// follows.
const std::string kHundredNines(100, '9');

// Range is judged by value, not by length: 27 characters of zeros ending in 42 give 42, while
// 2147483648, one above INT_MAX, is out of range. The text reported keeps the sign and leading
// zeros as typed, as in "+00099999999999".
INSTANTIATE_TEST_SUITE_P(
    Inputs, CountReader,
    ::testing::Values(
        CountCase{" \t\n12\n", CountStatus::ok, 12, "", '\n'},
        CountCase{"+4", CountStatus::ok, 4, "", EOF}, CountCase{"7 9", CountStatus::ok, 7, "", ' '},
        CountCase{"5x", CountStatus::ok, 5, "", 'x'}, CountCase{"007", CountStatus::ok, 7, "", EOF},
        CountCase{"-0", CountStatus::ok, 0, "", EOF},
        CountCase{"-3\n", CountStatus::ok, -3, "", '\n'},
        CountCase{"2147483647", CountStatus::ok, INT_MAX, "", EOF},
        CountCase{"-2147483648", CountStatus::ok, INT_MIN, "", EOF},
        CountCase{"000000000000000000000000042", CountStatus::ok, 42, "", EOF},
        CountCase{"", CountStatus::missing, 0, "", EOF},
        CountCase{"  \n\t", CountStatus::missing, 0, "", EOF},
        CountCase{"+", CountStatus::missing, 0, "", EOF},
        CountCase{"-x", CountStatus::missing, 0, "", EOF},
        CountCase{"twelve", CountStatus::missing, 0, "", EOF},
        CountCase{"2147483648", CountStatus::out_of_range, 0, "2147483648", EOF},
        CountCase{"-2147483649", CountStatus::out_of_range, 0, "-2147483649", EOF},
        CountCase{"99999999999\n", CountStatus::out_of_range, 0, "99999999999", '\n'},
        CountCase{"+00099999999999", CountStatus::out_of_range, 0, "+00099999999999", EOF},
        CountCase{kHundredNines, CountStatus::out_of_range, 0, std::string(40, '9') + "...", EOF}));

} // namespace
