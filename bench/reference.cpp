// The least program that does caseconv's job: the floor the tool is measured against.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>

// Turns a count read from standard input into two renames per case, then writes .info. A failed
// rename is reported and the loop goes on, so it does not change the exit status.
int main()
{
    int count = 0;
    if (std::scanf("%d", &count) != 1)
        return 2;
    char from[32];
    char to[32];
    for (int i = 1; i <= count; ++i) {
        std::snprintf(from, sizeof from, "%02d.in", i);
        std::snprintf(to, sizeof to, ".%d.in", i);
        // RENAME_NOREPLACE makes an existing target an error instead of overwriting it.
        if (renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) != 0)
            std::fprintf(stderr, "caseconv: ren %s %s: %s\n", from, to, std::strerror(errno));
        std::snprintf(from, sizeof from, "%02d.ans", i);
        std::snprintf(to, sizeof to, ".%d.out", i);
        if (renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) != 0)
            std::fprintf(stderr, "caseconv: ren %s %s: %s\n", from, to, std::strerror(errno));
    }
    std::FILE *info = std::fopen(".info", "w");
    // Buffered output may fail only when flushed, so fclose is checked too.
    if (info == nullptr || std::fprintf(info, "%d\n1000\n", count) < 0 || std::fclose(info) != 0)
        return 1;
    return 0;
}
