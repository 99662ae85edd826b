#!/bin/sh
# Runs "pelgor-cli save" over the model fixtures, those that fail their check or do not
# parse too: the written file reads again and writing it once more gives the same bytes.
# An equation that does not parse is written as read, never with a question; --strict
# refuses it. Also the failures: an unreadable model, and an output that cannot be
# written, which must leave an existing file untouched.
# usage: cli_save_test.sh PELGOR_CLI MODELS_FOLDER
cli=$1
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
# Opening a model writes its reference-mode sets as runs beside it: the fixtures are read
# from a copy, so the source tree gains no file.
cp -r "$2" "$work/models"
models=$work/models
export PELGORHOME="$work/home" PELGORERROR="$work/log"
mkdir -p "$PELGORHOME" "$PELGORERROR"
failures=0
fail() { echo "FAIL $1"; failures=$((failures + 1)); }

for model in "$models"/*.mdl; do
    name=$(basename "$model" .mdl)
    # fixtures that are only pieces of another model are skipped; a model that fails its
    # check (subscripts, units) or whose equations do not all parse is still saved
    case "$name" in include_part) continue ;; esac
    if ! "$cli" save "$model" "$work/$name.1.mdl" >"$work/out" 2>&1 </dev/null; then
        fail "$name: save"; cat "$work/out"; continue
    fi
    if ! "$cli" save "$work/$name.1.mdl" "$work/$name.2.mdl" >"$work/out" 2>&1; then
        fail "$name: the written file does not parse again"; cat "$work/out" "$work/$name.1.mdl"; continue
    fi
    if ! cmp -s "$work/$name.1.mdl" "$work/$name.2.mdl"; then
        fail "$name: writing the written file changes it"
        diff "$work/$name.1.mdl" "$work/$name.2.mdl" | head -20
        continue
    fi
    if [ "$(head -n 1 "$work/$name.1.mdl")" != "{UTF-8}" ]; then
        fail "$name: no encoding line"; continue
    fi
    # the check says of the written file what it says of the model (its lines and its
    # name aside)
    "$cli" check "$model" 2>&1 | sed 's/line [0-9]*/line N/g' >"$work/check.0"
    "$cli" check "$work/$name.1.mdl" 2>&1 | sed -e "s|$work/$name.1.mdl|$model|g" -e "s|$name.1.mdl|$name.mdl|g" \
        -e 's/line [0-9]*/line N/g' >"$work/check.1"
    if ! cmp -s "$work/check.0" "$work/check.1"; then
        fail "$name: the check of the written file differs"; diff "$work/check.0" "$work/check.1" | head -10
        continue
    fi
    echo "ok   $name"
done

# failures: nothing is written, an existing output stays as it was
echo "keep" >"$work/keep.mdl"
"$cli" save "$work/none.mdl" "$work/keep.mdl" >/dev/null 2>"$work/err"
[ $? -eq 1 ] || fail "missing model: exit code"
grep -q "The model file $work/none.mdl does not exist" "$work/err" || fail "missing model: message"
[ "$(cat "$work/keep.mdl")" = "keep" ] || fail "missing model: output changed"

# an equation that does not parse: kept as read, with a warning that names it and no
# question; --strict (before or after the names) refuses the model and names the error
broken=$models/parse_error.mdl
"$cli" save "$broken" "$work/kept.mdl" >"$work/out" 2>&1 </dev/null || fail "broken model: not saved"
grep -q "Question\|Keep it anyway" "$work/out" && fail "broken model: a question was asked"
grep -q "The equation of bad in line 6 did not parse: it is written as it was read" "$work/out" ||
    { fail "broken model: no warning naming it"; cat "$work/out"; }
bad_item=$(sed -n '/^bad = /,/^\t|$/p' "$broken")
[ "$(sed -n '/^bad = /,/^\t|$/p' "$work/kept.mdl")" = "$bad_item" ] || fail "broken model: not written as read"
for strict in "--strict $broken $work/keep.mdl" "$broken $work/keep.mdl --strict"; do
    # shellcheck disable=SC2086
    "$cli" save $strict >"$work/out" 2>&1 </dev/null
    [ $? -eq 1 ] || fail "strict: exit code ($strict)"
    [ "$(cat "$work/keep.mdl")" = "keep" ] || fail "strict: output changed ($strict)"
    grep -q "Found in line 7 of $broken" "$work/out" || fail "strict: the error is not named ($strict)"
done

# a text whose end cuts its last item short, that a comment never closed runs to its end,
# or whose #INCLUDE line fails, is not saved: the model read holds less than the file, and
# the output stays
printf '{UTF-8}\na = 1 ~~|\nb = a +\n' >"$work/cut.mdl"
printf '{UTF-8}\n{ a comment never closed\na = 1 ~~|\nb = a ~~|\n' >"$work/swallowed.mdl"
printf '{UTF-8}\na = 1 ~~|\n#INCLUDE no such file.txt\nb = a ~~|\n' >"$work/include.mdl"
for cut in cut swallowed include; do
    "$cli" save "$work/$cut.mdl" "$work/keep.mdl" >"$work/out" 2>&1 </dev/null
    [ $? -eq 1 ] || fail "$cut text: exit code"
    [ "$(cat "$work/keep.mdl")" = "keep" ] || fail "$cut text: output changed"
done
"$cli" check "$work/cut.mdl" >"$work/out" 2>&1
grep -q "Found in line 3 of $work/cut.mdl" "$work/out" || { fail "cut text: the error is not named"; cat "$work/out"; }

"$cli" save "$models/population.mdl" "$work/no/such/folder/out.mdl" >/dev/null 2>"$work/err"
[ $? -eq 1 ] || fail "unwritable output: exit code"
grep -q "could not be written: No such file or directory" "$work/err" || fail "unwritable output: message with its reason"
[ -z "$(ls "$work" | grep 'tmp-')" ] || fail "unwritable output: temporary file left"

# a model file records where its settings start: a device or a pipe cannot hold it, and
# the device stays what it was
mkfifo "$work/pipe"
for out in /dev/null "$work/pipe"; do
    "$cli" save "$models/population.mdl" "$out" >/dev/null 2>"$work/err"
    [ $? -eq 1 ] || fail "save to $out: exit code"
    grep -q "$out could not be written: Illegal seek" "$work/err" || { fail "save to $out: message"; cat "$work/err"; }
done
[ -c /dev/null ] && [ -p "$work/pipe" ] || fail "save to a device: the device is not kept"
rm "$work/pipe"

# a model named relative to the working directory, with an #INCLUDE relative to its folder
if (cd "$models/.." && "$cli" save "models/include_main.mdl" "$work/relative.mdl" >"$work/out" 2>&1); then
    grep -q "^price = 3" "$work/relative.mdl" || fail "relative path: the included equations are missing"
else
    fail "relative path: save"; cat "$work/out"
fi

# an output named relative to the caller's folder is written there, not in the model's
mkdir -p "$work/here"
(cd "$work/here" && "$cli" save "$models/population.mdl" rel.mdl >/dev/null 2>&1) || fail "relative output: save"
[ -f "$work/here/rel.mdl" ] || fail "relative output: not in the caller's folder"
[ -f "$models/rel.mdl" ] && { rm -f "$models/rel.mdl" "$models/rel.2mdl"; fail "relative output: written beside the model"; }

# a binary model extension writes the binary model, which reads back
"$cli" save "$models/population.mdl" "$work/bin.ymfx" >/dev/null 2>&1 || fail "binary output: save"
[ "$(head -c 4 "$work/bin.ymfx" | od -An -c | tr -d ' ')" = "177367027H" ] || fail "binary output: not a binary model"
"$cli" check "$work/bin.ymfx" >/dev/null 2>&1 || fail "binary output: does not read back"
# a disk that fills after the header (a size limit of a few blocks): the message names the
# binary model, the write and the system's reason, and the old file stays
cp "$work/bin.ymfx" "$work/bin.before"
(trap '' XFSZ; ulimit -f 4; "$cli" save "$models/population.mdl" "$work/bin.ymfx" 2>&1; echo "exit $?") | cat >"$work/err"
grep -q "The binary model $work/bin.ymfx could not be written: writing it failed: File too large" "$work/err" &&
    grep -q "^exit 1$" "$work/err" || { fail "binary output onto a full disk"; cat "$work/err"; }
cmp -s "$work/bin.ymfx" "$work/bin.before" || fail "binary output onto a full disk: the old file is gone"
rm -f "$work/bin.before"

# saving keeps the file's mode, replaces what a link points at (the link stays), and keeps
# the old model as its backup
"$cli" save "$models/population.mdl" "$work/target.mdl" >/dev/null 2>&1
chmod 640 "$work/target.mdl"
ln -s target.mdl "$work/link.mdl"
echo "old" >>"$work/target.mdl"
cp "$work/target.mdl" "$work/expected_backup"
"$cli" save "$models/lookups.mdl" "$work/link.mdl" >/dev/null 2>&1 || fail "link: save"
[ -L "$work/link.mdl" ] || fail "link: the link was replaced"
grep -q "lookup" "$work/target.mdl" 2>/dev/null || grep -qi "WITH LOOKUP\|(\[" "$work/target.mdl" || fail "link: the target was not written"
[ "$(stat -c %a "$work/target.mdl")" = 640 ] || fail "mode: $(stat -c %a "$work/target.mdl") instead of 640"
cmp -s "$work/target.2mdl" "$work/expected_backup" || fail "backup: not the old model"
# a new file gets 0666 under the umask: never executable
(umask 022 && "$cli" save "$models/population.mdl" "$work/fresh.mdl" >/dev/null 2>&1)
[ "$(stat -c %a "$work/fresh.mdl")" = 644 ] || fail "new file mode: $(stat -c %a "$work/fresh.mdl")"
[ -z "$(ls -a "$work" | grep 'tmp-')" ] || fail "a temporary file was left behind"

"$cli" save "$models/population.mdl" >/dev/null 2>"$work/err"
[ $? -eq 2 ] || fail "save without output: exit code"

# a relative output lands in the caller's folder, not the model's
mkdir -p "$work/here"
(cd "$work/here" && "$cli" save "$models/population.mdl" out.mdl >/dev/null 2>&1) || fail "relative output: save"
[ -s "$work/here/out.mdl" ] && [ ! -e "$models/out.mdl" ] || fail "relative output: written elsewhere"

# a model that fails only its check (circular equations, incompatible kinds) is saved
"$cli" save "$models/check_refused.mdl" "$work/refused.mdl" >/dev/null 2>&1 || fail "check errors: not saved"

[ $failures -eq 0 ] && echo "ok   failures"
exit $failures
