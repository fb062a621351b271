/*
 * Classifies a file's bytes in one pass without keeping them. Each piece fed updates the line
 * endings seen, the UTF-8 state and the first and last bytes; that state carries over between
 * pieces, and kinds() turns it into flags without changing it.
 */
#include "text_kinds.h"

#include <algorithm>
#include <cstddef>

void TextScan::feed(std::string_view bytes)
{
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        // size_ still counts only earlier pieces, so this is the offset in the whole file.
        if (size_ + i < sizeof start_)
            start_[size_ + i] = c;
        // A CR is judged by the byte after it: CR CR LF records 4, then 1, which makes 5, mixed.
        if (cr_pending_)
            endings_ |= c == '\n' ? 1U : 4U;
        else if (c == '\n')
            endings_ |= 2U;
        cr_pending_ = c == '\r';
        // ASCII outside a sequence is by far the most of test data.
        if (c < 0x80 && need_ == 0)
            continue;
        utf8_byte(c);
    }
    if (!bytes.empty())
        last_ = static_cast<unsigned char>(bytes.back());
    size_ += bytes.size();
}

// RFC 3629's table: no overlong form, no surrogate, nothing past U+10FFFF.
void TextScan::utf8_byte(unsigned char c)
{
    if (need_ > 0) {
        const bool fits = c >= low_ && c <= high_;
        // Only the byte after the lead has narrowed bounds; later ones take the full range.
        low_ = 0x80;
        high_ = 0xBF;
        if (fits) {
            --need_;
            return;
        }
        // A sequence cut short: the byte that cut it starts anew.
        bad_utf8_ = true;
        need_ = 0;
    }
    if (c >= 0xC2 && c <= 0xDF) {
        need_ = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
        need_ = 2;
        low_ = c == 0xE0 ? 0xA0 : 0x80;
        high_ = c == 0xED ? 0x9F : 0xBF;
    } else if (c >= 0xF0 && c <= 0xF4) {
        need_ = 3;
        low_ = c == 0xF0 ? 0x90 : 0x80;
        high_ = c == 0xF4 ? 0x8F : 0xBF;
    } else if (c >= 0x80) {
        bad_utf8_ = true;
    }
}

unsigned TextScan::kinds() const
{
    if (size_ == 0)
        return kEmpty;
    const unsigned endings = endings_ | (cr_pending_ ? 4U : 0U);
    unsigned kinds = 0;
    if (endings == 1)
        kinds |= kLinesEndCrLf;
    else if (endings == 4 || (endings & (endings - 1)) != 0)
        kinds |= kLinesEndMixed;
    if (size_ >= 3 && start_[0] == 0xEF && start_[1] == 0xBB && start_[2] == 0xBF)
        kinds |= kByteOrderMark;
    if (bad_utf8_ || need_ > 0)
        kinds |= kNotUtf8;
    if (last_ != '\n')
        kinds |= kNoFinalNewline;
    return kinds;
}
