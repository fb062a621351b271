#pragma once

#include <cstdint>
#include <string_view>

/// What a judge may read otherwise than the setter meant, a bit each.
enum TextKind : unsigned {
    kLinesEndCrLf = 1,     ///< every line ends in CR LF
    kLinesEndMixed = 2,    ///< lines end in more than one way (CR LF, LF, CR alone), or in CR alone
    kByteOrderMark = 4,    ///< starts with UTF-8's byte-order mark
    kNotUtf8 = 8,          ///< holds bytes that are no UTF-8
    kEmpty = 16,           ///< holds nothing
    kNoFinalNewline = 32,  ///< does not end in LF
};

/// Finds the text kinds of a file as its bytes pass by, in pieces cut anywhere: the same kinds
/// however they are cut.
class TextScan {
  public:
    /// The next piece of the file.
    void feed(std::string_view bytes);
    /// The kinds of all the bytes fed, once the last piece is.
    unsigned kinds() const;

  private:
    std::uint64_t size_ = 0;
    unsigned char start_[3] = {};
    unsigned char last_ = 0;
    bool cr_pending_ = false; ///< the last byte fed was a CR, whose LF may come next
    unsigned endings_ = 0;    ///< 1 CR LF, 2 LF, 4 CR alone
    bool bad_utf8_ = false;
    unsigned need_ = 0;          ///< continuation bytes still due
    unsigned char low_ = 0x80;   ///< the bounds of the next one
    unsigned char high_ = 0xBF;

    void utf8_byte(unsigned char c);
};
