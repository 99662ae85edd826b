#!/bin/sh
# A model text in the legacy code page, without the {UTF-8} line, read the same way by
# "check", "run" and "save": a Latin-1 byte in a comment reads as its character (a note
# names the line and the character set), "save" writes the text as UTF-8 with its {UTF-8}
# line, and no scratch copy stays behind; UTF-8 text without the line reads as it is; a
# byte that is no character of the code page is refused by every command, naming its line
# and the byte.
# usage: cli_legacy_text_test.sh PELGOR_CLI
cli=$1
. "$(dirname "$0")/cli_session.sh"
mkdir -p "$work/m"

# model FILE THIRD_COMMENT: a = 1 (comment on line 3: Caf + byte E9), b = a * 2 (the
# comment on line 8 given)
model() {
    printf 'a = 1\n\t~\tDmnl\n\t~\tCaf\351 price\n\t|\n\nb = a * 2\n\t~\tDmnl\n\t~\t%s\n\t|\n\n' "$2" >"$1"
    printf 'INITIAL TIME = 0 ~ Year ~|\nFINAL TIME = 2 ~ Year ~|\nTIME STEP = 1 ~ Year ~|\nSAVEPER = TIME STEP ~ Year ~|\n' >>"$1"
}
model "$work/m/latin.mdl" "plain"
model "$work/m/bad.mdl" "$(printf 'bad \201 byte')"
printf 'a = 1\n\t~\tDmnl\n\t~\tCaf\303\251 price\n\t|\n\nINITIAL TIME = 0 ~ Year ~|\nFINAL TIME = 2 ~ Year ~|\nTIME STEP = 1 ~ Year ~|\nSAVEPER = TIME STEP ~ Year ~|\n' >"$work/m/utf8.mdl"

# 1. Latin-1: every command reads it, and says how
expect_exit "1a check" 0 check "$work/m/latin.mdl" &&
    { grep -q "line 3: read as ANSI" "$work/err" "$work/out" || fail "1a the note names no line and character set"; }
expect_exit "1b run" 0 run "$work/m/latin.mdl" --table "$work/latin.tab" &&
    { [ "$(awk -F '\t' 'NR == 1 { for (i = 1; i <= NF; i++) if ($i == "b") c = i } NR == 3 { print $c }' "$work/latin.tab")" = 2 ] ||
        fail "1b b is not 2"; }
expect_exit "1c save" 0 save "$work/m/latin.mdl" "$work/saved.mdl" &&
    { [ "$(head -n 1 "$work/saved.mdl")" = "{UTF-8}" ] || fail "1c no {UTF-8} line"
      grep -q "$(printf 'Caf\303\251 price')" "$work/saved.mdl" || fail "1c the comment is not Café in UTF-8"; }
[ -z "$(ls "$work/m" | grep -v '\.mdl$\|\.ydfx$')" ] || fail "1d a scratch copy stayed: $(ls "$work/m")"

# 2. UTF-8 without the line: as it is
expect_exit "2 save" 0 save "$work/m/utf8.mdl" "$work/saved8.mdl" &&
    { grep -q "$(printf 'Caf\303\251 price')" "$work/saved8.mdl" || fail "2 the UTF-8 comment changed"; }

# 3. a byte of no character: refused by every command, naming its line and the byte
for command in check run save; do
    if [ "$command" = save ]; then set -- "$work/bad-out.mdl"; else set --; fi
    expect_exit "3 $command" 1 "$command" "$work/m/bad.mdl" "$@" &&
        { grep -q "line 8 holds the byte 0x81" "$work/err" || fail "3 $command: the refusal names no line and byte"; }
done
[ ! -e "$work/bad-out.mdl" ] || fail "3 save wrote a refused model"

[ "$failures" -eq 0 ] || exit 1
