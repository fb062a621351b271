#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

/// The longest pattern NamePattern compiles: a judge's patterns of its names are a line.
constexpr std::size_t kLongestPattern = 4096;

/// A regular expression as a judge matches its files' names with it, from the name's start: a
/// Python one as `re.match` with IGNORECASE matches, with Unicode's classes, or a JavaScript
/// one as `exec` without flags matches. A name that is no UTF-8 is a byte to a character, as
/// Python reads a zip's names not marked UTF-8. Python's named groups, `(?P<case>…)`, are
/// read. A match is bounded in steps and memory, so a pattern that backtracks without end is
/// refused, never waited on.
class NamePattern {
  public:
    NamePattern();
    ~NamePattern();
    NamePattern(const NamePattern &) = delete;
    NamePattern &operator=(const NamePattern &) = delete;

    enum class Flavor { python_without_case, javascript };
    /// Compiles `pattern`. Returns "", or why it is no pattern to match with.
    std::string compile(std::string_view pattern, Flavor flavor = Flavor::python_without_case);
    /// The number of the group called `name`, or a negative one where the pattern has none.
    int group(const char *name) const;

    enum class Result { no, yes, too_costly };
    /// Matches `name` from its start.
    Result match(std::string_view name);
    /// The text the group `number` took in the last match of `name`, or none where it took none.
    std::optional<std::string_view> taken(int number, std::string_view name) const;

  private:
    struct Compiled;
    std::unique_ptr<Compiled> compiled_;
};
