#include "name_pattern.h"

#include <pcre2.h>

namespace {

// Python's str patterns: \d, \w and \s are Unicode's, and IGNORECASE folds Unicode's letters;
// its \xHH and \uHHHH are PCRE2's alternative escapes, as JavaScript's are. \C, which splits
// a character, neither has. JavaScript's classes are ASCII's, and its $ is the end alone.
constexpr std::uint32_t kBoth = PCRE2_ANCHORED | PCRE2_ALT_BSUX | PCRE2_NEVER_BACKSLASH_C;
constexpr std::uint32_t kPython = kBoth | PCRE2_CASELESS;
constexpr std::uint32_t kJavaScript = kBoth | PCRE2_DOLLAR_ENDONLY;

// No name's match needs more; a pattern that backtracks without end reaches them at once.
constexpr std::uint32_t kMatchLimit = 1000000;
constexpr std::uint32_t kDepthLimit = 10000;
constexpr std::uint32_t kHeapLimitKiB = 8192;

// A name that is no UTF-8 Python reads a byte to a character (a zip's names not marked UTF-8
// are code page 437's), and so is it matched.
std::uint32_t options(NamePattern::Flavor flavor, bool utf8)
{
    const bool python = flavor == NamePattern::Flavor::python_without_case;
    return (python ? kPython : kJavaScript) | (utf8 ? PCRE2_UTF : 0) |
           (utf8 && python ? PCRE2_UCP : 0);
}

} // namespace

struct NamePattern::Compiled {
    pcre2_code *utf8 = nullptr;
    pcre2_code *bytes = nullptr;
    pcre2_match_data *data = nullptr;
    pcre2_match_context *context = nullptr;

    ~Compiled()
    {
        pcre2_match_data_free(data);
        pcre2_match_context_free(context);
        pcre2_code_free(bytes);
        pcre2_code_free(utf8);
    }
};

NamePattern::NamePattern() = default;

NamePattern::~NamePattern() = default;

std::string NamePattern::compile(std::string_view pattern, Flavor flavor)
{
    compiled_.reset();
    if (pattern.size() > kLongestPattern)
        return "longer than " + std::to_string(kLongestPattern) + " bytes";
    auto compiled = std::make_unique<Compiled>();
    for (pcre2_code **code : {&compiled->utf8, &compiled->bytes}) {
        int error = 0;
        PCRE2_SIZE offset = 0;
        *code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(),
                              options(flavor, code == &compiled->utf8), &error, &offset, nullptr);
        if (*code == nullptr) {
            PCRE2_UCHAR message[256];
            pcre2_get_error_message(error, message, sizeof message);
            return std::string(reinterpret_cast<const char *>(message)) +
                   (offset >= pattern.size() ? " at its end"
                                             : " at byte " + std::to_string(offset + 1));
        }
    }
    compiled->data = pcre2_match_data_create_from_pattern(compiled->utf8, nullptr);
    compiled->context = pcre2_match_context_create(nullptr);
    if (compiled->data == nullptr || compiled->context == nullptr)
        return "out of memory";
    pcre2_set_match_limit(compiled->context, kMatchLimit);
    pcre2_set_depth_limit(compiled->context, kDepthLimit);
    pcre2_set_heap_limit(compiled->context, kHeapLimitKiB);
    compiled_ = std::move(compiled);
    return {};
}

int NamePattern::group(const char *name) const
{
    return pcre2_substring_number_from_name(compiled_->utf8, reinterpret_cast<PCRE2_SPTR>(name));
}

NamePattern::Result NamePattern::match(std::string_view name)
{
    const auto run = [&](const pcre2_code *code) {
        return pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(name.data()), name.size(), 0, 0,
                           compiled_->data, compiled_->context);
    };
    int result = run(compiled_->utf8);
    if (result <= PCRE2_ERROR_UTF8_ERR1 && result >= PCRE2_ERROR_UTF8_ERR21)
        result = run(compiled_->bytes);
    if (result >= 0)
        return Result::yes;
    return result == PCRE2_ERROR_NOMATCH ? Result::no : Result::too_costly;
}

std::optional<std::string_view> NamePattern::taken(int number, std::string_view name) const
{
    if (number < 0 ||
        static_cast<std::uint32_t>(number) >= pcre2_get_ovector_count(compiled_->data))
        return std::nullopt;
    const PCRE2_SIZE *vector = pcre2_get_ovector_pointer(compiled_->data);
    const auto at = 2 * static_cast<std::size_t>(number);
    if (vector[at] == PCRE2_UNSET)
        return std::nullopt;
    return name.substr(vector[at], vector[at + 1] - vector[at]);
}
