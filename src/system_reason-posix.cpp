#include "system_reason.h"

#include <cstring>
#include <locale.h>

const char *system_reason(unsigned long code)
{
    // A locale object for the messages alone: the count is still read in the "C" locale.
    static const locale_t messages = newlocale(LC_ALL_MASK, "", nullptr);
    const int err = static_cast<int>(code);
    return messages != nullptr ? strerror_l(err, messages) : std::strerror(err);
}
