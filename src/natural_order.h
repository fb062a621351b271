#pragma once

#include <string_view>

/// Whether `a` comes before `b` in natural name order: a run of ASCII digits compares by its
/// value (leading zeros aside), anything else byte by byte, which for UTF-8 is Unicode code
/// point order. Names that still tie (`01` and `1`) compare byte by byte. The same on every
/// platform and in every locale.
bool natural_less(std::string_view a, std::string_view b);

/// Compares two runs of ASCII digits by their value, leading zeros aside, whatever their
/// length: <0, 0 or >0.
int compare_numbers(std::string_view a, std::string_view b);

/// How a run orders names: `natural` as natural_less, `text` byte by byte (`10` before `2`),
/// as some judges run a package.
enum class NameOrder { natural, text };

/// Whether `a` comes before `b` in `order`.
bool name_less(NameOrder order, std::string_view a, std::string_view b);
