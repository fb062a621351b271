#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

/// Calls `each` once with every number from 0 to `count` - 1, in no set order, on as many of
/// the cores the process may use as there are `least` calls for each, and at most `most` of
/// them; on the caller's thread alone where that is one. Returns once every call has.
void on_every_core(std::size_t count, const std::function<void(std::size_t)> &each,
                   std::size_t least = 64, std::size_t most = SIZE_MAX);
