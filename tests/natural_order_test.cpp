#include "natural_order.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

struct Pair {
    std::string first; // comes before `second`
    std::string second;
};

void PrintTo(const Pair &p, std::ostream *os)
{
    *os << ::testing::PrintToString(p.first) << " < " << ::testing::PrintToString(p.second);
}

class NaturalOrder : public ::testing::TestWithParam<Pair> {};

TEST_P(NaturalOrder, PutsTheFirstBeforeTheSecond)
{
    const Pair &p = GetParam();
    EXPECT_TRUE(natural_less(p.first, p.second));
    EXPECT_FALSE(natural_less(p.second, p.first));
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, NaturalOrder,
    ::testing::Values(
        Pair{"1", "2"}, Pair{"2", "10"}, Pair{"9", "10"}, Pair{"99", "100"},
        Pair{"001-maximal", "002-stairs-1"}, Pair{"002-stairs-1", "002-stairs-2"},
        Pair{"002-stairs-9", "002-stairs-10"}, Pair{"golf_1_2", "golf_1_10"},
        Pair{"golf_1_130", "golf_2_1"}, Pair{"bank-01", "bank-2"},
        // Equal values tie, then the bytes decide: "01" < "1" as '0' < '1'.
        Pair{"01", "1"}, Pair{"a01b", "a1b"}, Pair{"007", "7"},
        // A prefix comes first; a digit run is longer than any prefix of it.
        Pair{"a", "a1"}, Pair{"test", "test-1"}, Pair{"1", "1a"},
        // Digits against other bytes: by code point ('-' < '0' < '9' < 'a').
        Pair{"a-1", "a1"}, Pair{"a9", "ab"}, Pair{"A", "a"}, Pair{"Z", "a"},
        // Beyond ASCII, UTF-8 bytes order as code points: é (U+00E9) < я (U+044F) < 中 (U+4E2D).
        Pair{"caf\xc3\xa9", "caf\xd1\x8f"}, Pair{"\xd1\x8f", "\xe4\xb8\xad"}, Pair{"z", "\xc3\xa9"},
        // Runs too long for any integer type still compare by value.
        Pair{"99999999999999999999999", "100000000000000000000000"},
        Pair{"x18446744073709551616", "x18446744073709551617"}, Pair{"", "0"}),
    [](const auto &row) { return std::to_string(row.index); });

TEST(NaturalOrderTies, SameNameIsNotLess)
{
    for (const char *name : {"", "1", "01", "golf_1_10", "caf\xc3\xa9"})
        EXPECT_FALSE(natural_less(name, name)) << name;
}

} // namespace
