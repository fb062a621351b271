#include "system_reason.h"

#include <cerrno>
#include <cstring>
#include <langinfo.h>
#include <locale.h>
#include <memory>
#include <type_traits>

namespace {

using Locale = std::unique_ptr<std::remove_pointer_t<locale_t>, decltype(&freelocale)>;

// The C library's catalogues are UTF-8, and it converts a translation into any other
// character set through its gconv modules: shared objects of the host's C library, which a
// static program must not load (a different glibc crashes or deadlocks in them). So a reason
// is translated only where nothing needs converting; elsewhere it is the English text, ASCII,
// which reads the same in every such character set. One rule for the static and dynamic
// programs.
Locale message_locale()
{
    Locale loc(newlocale(LC_ALL_MASK, "", nullptr), freelocale);
    if (!loc)
        return loc;
    // nl_langinfo_l(CODESET, loc) answers the C locale's set in a static program; the
    // thread's own locale answers right.
    const locale_t saved = uselocale(loc.get());
    const bool utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    (void)uselocale(saved);
    if (!utf8)
        loc.reset();
    return loc;
}

} // namespace

const char *system_reason(unsigned long code)
{
    // Made on the first failure only, and freed at exit so that memory checkers see nothing
    // left behind. The program's own locale stays "C": the count is read in it, and without a
    // message locale strerror gives the English text.
    static const Locale messages = message_locale();
    const int err = static_cast<int>(code);
    return messages ? strerror_l(err, messages.get()) : std::strerror(err);
}

unsigned long stream_error_code()
{
    return static_cast<unsigned long>(errno);
}
