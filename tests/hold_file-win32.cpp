// Holds a file open the way a virus scanner or the search indexer does, without
// FILE_SHARE_DELETE, so that nobody can rename it meanwhile.
// Usage: hold_file FILE [RELEASE_AFTER MS]: holds FILE until RELEASE_AFTER exists, then MS
// milliseconds more; without them, until it is killed.
#include <cstdlib>
#include <windows.h>

int main(int argc, char **argv)
{
    if (argc != 2 && argc != 4)
        return 2;
    // The test looks for the hold by opening the file for deletion, which for that moment
    // keeps this open from succeeding: try again.
    HANDLE h = INVALID_HANDLE_VALUE;
    for (int tries = 0;; ++tries) {
        h = CreateFileA(argv[1], GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h != INVALID_HANDLE_VALUE)
            break;
        if (GetLastError() != ERROR_SHARING_VIOLATION || tries == 5000)
            return 1;
        Sleep(1);
    }
    if (argc == 2) {
        Sleep(INFINITE);
        return 0;
    }
    while (GetFileAttributesA(argv[2]) == INVALID_FILE_ATTRIBUTES)
        Sleep(1);
    Sleep(static_cast<DWORD>(std::atoi(argv[3])));
    CloseHandle(h);
    return 0;
}
