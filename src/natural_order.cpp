/*
 * Orders names so that digit runs compare by value and other text by byte. natural_less walks both
 * names together, taking a whole digit run off each at once; name_less chooses between it and a
 * plain comparison.
 */
#include "natural_order.h"

#include <cstddef>

namespace {

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

// The digit run at the start of `s`, taken off it.
std::string_view take_digits(std::string_view &s)
{
    std::size_t n = 0;
    while (n < s.size() && is_digit(s[n]))
        ++n;
    const std::string_view run = s.substr(0, n);
    s.remove_prefix(n);
    return run;
}

} // namespace

int compare_numbers(std::string_view a, std::string_view b)
{
    while (!a.empty() && a.front() == '0')
        a.remove_prefix(1);
    while (!b.empty() && b.front() == '0')
        b.remove_prefix(1);
    // With leading zeros gone the longer run is the larger number, so nothing is converted and no
    // length can overflow. A run of zeros becomes empty and equals any other.
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return a.compare(b);
}

bool natural_less(std::string_view a, std::string_view b)
{
    const std::string_view whole_a = a;
    const std::string_view whole_b = b;
    while (!a.empty() && !b.empty()) {
        if (is_digit(a.front()) && is_digit(b.front())) {
            if (const int order = compare_numbers(take_digits(a), take_digits(b)); order != 0)
                return order < 0;
            continue;
        }
        // Where char is signed, UTF-8 bytes from 0x80 up would otherwise sort before ASCII.
        const auto ca = static_cast<unsigned char>(a.front());
        const auto cb = static_cast<unsigned char>(b.front());
        if (ca != cb)
            return ca < cb;
        a.remove_prefix(1);
        b.remove_prefix(1);
    }
    if (a.empty() != b.empty())
        return a.empty();
    // "a01" and "a1" tie above; here '0' < '1' puts "a01" first.
    return whole_a < whole_b;
}

bool name_less(NameOrder order, std::string_view a, std::string_view b)
{
    return order == NameOrder::text ? a < b : natural_less(a, b);
}
