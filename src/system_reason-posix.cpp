#include "system_reason.h"

#include <cstring>
#include <locale.h>

namespace {

// A locale object for the messages alone: the count is still read in the "C" locale.
struct MessageLocale {
    locale_t locale = newlocale(LC_ALL_MASK, "", nullptr);
    MessageLocale() = default;
    ~MessageLocale()
    {
        if (locale != nullptr)
            freelocale(locale);
    }
    MessageLocale(const MessageLocale &) = delete;
    MessageLocale &operator=(const MessageLocale &) = delete;
    MessageLocale(MessageLocale &&) = delete;
    MessageLocale &operator=(MessageLocale &&) = delete;
};

} // namespace

const char *system_reason(unsigned long code)
{
    static const MessageLocale messages;
    const int err = static_cast<int>(code);
    return messages.locale != nullptr ? strerror_l(err, messages.locale) : std::strerror(err);
}
