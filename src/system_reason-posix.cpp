#include "system_reason.h"

#include <cstring>
#include <locale.h>
#include <memory>
#include <type_traits>

const char *system_reason(unsigned long code)
{
    // A locale object for the messages alone: the count is still read in the "C" locale.
    // Freed at exit, so that memory checkers see nothing left behind.
    static const std::unique_ptr<std::remove_pointer_t<locale_t>, decltype(&freelocale)> messages(
        newlocale(LC_ALL_MASK, "", nullptr), freelocale);
    const int err = static_cast<int>(code);
    return messages ? strerror_l(err, messages.get()) : std::strerror(err);
}
