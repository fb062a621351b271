# Sourced by the file-system checks (check-filesystems, and the kernel lab inside its VM).

# The tests of renames and whole runs, which make their folders under TMPDIR; not the zip of
# 65,537 entries, which tests the container, and would fill a small image; nor the packages
# read from zips, whose copies into OUT are made and renamed as those of the folders are.
filesystem_tests='*EndToEnd*:PosixRename.*:*Fallback*:*Invariants.*:*AllFolders*:AllPosix.RunCutAnywhere*:*Restore*:*Packages*:OutputPosix.*-*Zip64*:*ZippedUpload*'

# Runs the suite on one mounted file system and prints "NAME: N passed, M failed, in S s";
# fails, after printing what failed, unless every test that ran passed.
run_filesystem_tests() { # name, folder, suite, filter, log
    local start=$SECONDS passed failed status=0
    TMPDIR="$2" "$3" --gtest_filter="$4" --gtest_brief=1 >"$5" 2>&1 || status=$?
    passed=$(sed -nE 's/^\[  PASSED  \] ([0-9]+) tests?\..*/\1/p' "$5")
    # --gtest_brief prints a line for each failed test and no count of them.
    failed=$(grep -cE '^\[  FAILED  \] .*\([0-9]+ ms\)$' "$5" || true)
    echo "$1: ${passed:-0} passed, ${failed:-0} failed, in $((SECONDS - start)) s"
    [ "$status" = 0 ] && [ -n "$passed" ] && return 0
    if [ -n "$passed" ] || [ "$failed" != 0 ]; then
        grep -E '^\[  FAILED|Failure|Expected|Which is|actual|exception' "$5" | head -40 >&2
    else
        tail -20 "$5" >&2
    fi
    return 1
}
