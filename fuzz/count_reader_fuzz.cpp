// Feeds arbitrary bytes to the count reader as its standard input and checks it against
// strtoll, which reads the same syntax but saturates instead of failing.
#include "count_reader.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// Gives the same bytes to read_case_count and strtoll, and aborts when they disagree on the
// outcome, the value or, once a number is found, where it ends.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    std::FILE *in = fmemopen(const_cast<std::uint8_t *>(data), size, "r");
    if (in == nullptr)
        return 0;
    const CaseCount count = read_case_count(in);
    const long consumed = std::ftell(in);
    std::fclose(in);

    // The copy adds the terminating NUL that strtoll needs.
    const std::string text(reinterpret_cast<const char *>(data), size);
    const char *start = text.c_str();
    char *end = nullptr;
    // strtoll leaves errno alone on success, so an old ERANGE would look like an overflow.
    errno = 0;
    const long long expected = std::strtoll(start, &end, 10);
    if (end == start) {
        if (count.status != CountStatus::missing)
            std::abort();
        return 0;
    }
    if (consumed != end - start)
        std::abort();
    // 2147483648 fits a long long without ERANGE but is over INT_MAX, so both tests are needed.
    if (errno == ERANGE || expected < INT_MIN || expected > INT_MAX) {
        const char *number = start;
        while (number < end &&
               !(*number == '+' || *number == '-' || (*number >= '0' && *number <= '9')))
            ++number;
        // The expected text keeps sign and leading zeros; 41 characters become the first 40 plus
        // "...".
        std::string as_read(number, static_cast<std::size_t>(end - number));
        if (as_read.size() > 40)
            as_read = as_read.substr(0, 40) + "...";
        if (count.status != CountStatus::out_of_range || count.text != as_read)
            std::abort();
        return 0;
    }
    if (count.status != CountStatus::ok || count.value != expected)
        std::abort();
    return 0;
}
