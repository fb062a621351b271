# Sourced by the package checks (check-distributions, check-arm64): the folder each of them
# has a program convert, and what the run must leave. Three cases, case 2's answer file
# missing.

# The tool's one line for that folder, but for the reason, and its exit status: a file missing
# is a failure.
case_folder_message="caseconv: ren 02.ans .2.out: "
case_folder_status=1

make_case_folder() { # folder
    local i
    mkdir -p "$1"
    for i in 1 2 3; do
        echo "input $i" >"$1/0$i.in"
        echo "answer $i" >"$1/0$i.ans"
    done
    rm "$1/02.ans"
}

# Succeeds when the folder holds exactly what a run with the count 3 leaves; otherwise prints
# what it holds and fails.
case_folder_converted() { # folder
    local listing f
    listing=$(cd "$1" && for f in $(LC_ALL=C ls -A); do printf '%s=%s;' "$f" "$(cat "$f")"; done)
    [ "$listing" = ".1.in=input 1;.1.out=answer 1;.2.in=input 2;.3.in=input 3;.3.out=answer 3;.info=3
1000;" ] || { echo "$listing"; return 1; }
}

# The system's own reason for a missing file, as its mv gives it, run by the given command
# prefix (a chroot, a locale).
mv_missing_reason() { # command...
    local said
    said=$("$@" mv /caseconv-missing /tmp/caseconv-missing 2>&1) || true
    echo "${said##*: }"
}
