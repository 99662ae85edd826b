# Sourced by the pelgor-cli test scripts: a private work folder (removed at exit) holding
# the settings and log folders, a failure count, fail, and expect_exit.
# A script then ends with: [ "$failures" -eq 0 ] || exit 1
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
export PELGORHOME="$work/home" PELGORERROR="$work/log"
mkdir -p "$PELGORHOME" "$PELGORERROR"
failures=0
fail() { echo "FAIL $1"; failures=$((failures + 1)); }

# expect_exit NAME CODE ARGS...: runs pelgor-cli ($cli) with ARGS, its output in
# $work/out and $work/err, and checks the exit code.
expect_exit() {
    name=$1 code=$2
    shift 2
    "$cli" "$@" >"$work/out" 2>"$work/err"
    got=$?
    if [ "$got" -ne "$code" ]; then
        fail "$name: exit $got, expected $code"; cat "$work/out" "$work/err"; return 1
    fi
    echo "ok   $name"
}
