/*
 * Derives the lock file's path from the tidied OUT.
 */
#include "out_lock.h"

#include "folder.h"

std::string out_lock_path(const std::string &out)
{
    return hidden_beside(tidy_path(out), ".caseconv-lock");
}
