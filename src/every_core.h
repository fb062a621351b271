#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

/// Calls `each` once with every number from 0 to `count` - 1, in no set order, on as many of
/// the cores the process may use as there are `least` calls for each, and at most `most` of
/// them; on the caller's thread alone where that is one. Returns once every call has.
void on_every_core(std::size_t count, const std::function<void(std::size_t)> &each,
                   std::size_t least = 64, std::size_t most = SIZE_MAX);

/// Calls `each` with the bounds, first and past the last, of each part of a few thousand of
/// 0 to `count` - 1, on up to four cores: the looks at the files of a refresh.
void look_in_parts(std::size_t count, const std::function<void(std::size_t, std::size_t)> &each);
