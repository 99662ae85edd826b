#!/usr/bin/env bash
# An install seen as a user and a desktop see it, under a private X server (run through
# scripts/xvfb-test.sh): "cmake --install" into a prefix whose path holds a blank puts the
# programs in bin and their data (the help pages too) in share/pelgor, the man pages, the
# desktop entry, icon and file kinds in share; the installed pelgor-cli and pelgor find
# their data there, also after the install is moved; both answer --version alike; pelgor-cli
# runs a model; the entry passes desktop-file-validate; the desktop knows the file
# kinds, and opening a model from it (gio open, which expands the entry's Exec) starts the
# installed pelgor with its window on that model. The last screenshot goes to SHOTS.
# usage: install_test.sh BUILD_DIR MODEL SHOTS
set -u
. "$(dirname "$0")/../../../gui/app/tests/gui_session.sh"
build=$1 model=$2 shots=$3
mkdir -p "$shots"
use_private_home
unset PELGOR_DATA_DIR
prefix="$work/my programs"

cmake --install "$build" --prefix "$prefix" >"$work/install.txt" 2>&1 || { cat "$work/install.txt"; fail "the install failed"; }
for file in bin/pelgor bin/pelgor-cli share/pelgor/en09040000.yrf share/pelgor/pelgor.bin \
            share/pelgor/Help/HTML/Models/Struxels/Struxel.mdl share/pelgor/Help/HTML/Models/Struxels/struxel.pdf \
            share/applications/pelgor.desktop share/icons/hicolor/scalable/apps/pelgor.svg \
            share/mime/packages/pelgor.xml share/pelgor/Help/HTML/index.html share/pelgor/Help/readme.html \
            share/man/man1/pelgor.1 share/man/man1/pelgor-cli.1; do
    [ -s "$prefix/$file" ] || fail "$file is not installed"
done
[ "$(ls "$prefix/bin" | tr '\n' ' ')" = "pelgor pelgor-cli " ] || fail "bin holds more than the programs: $(ls "$prefix/bin")"

# The version line is the language file's wording ("build"), so it shows that the programs
# found their data folder; a moved install finds its own.
version=$("$prefix/bin/pelgor-cli" --version) || fail "pelgor-cli --version failed"
echo "$version" | grep -q '^Pelgor.* 9\.4\.0 x64 (Intel) build [0-9]' || fail "pelgor-cli --version printed '$version'"
[ "$("$prefix/bin/pelgor" --version)" = "$version" ] || fail "pelgor --version differs from pelgor-cli's '$version'"
cp -a "$prefix" "$work/moved"
[ "$("$work/moved/bin/pelgor-cli" --version)" = "$version" ] || fail "the moved install lost its data folder"
rm -rf "$work/moved"

mkdir -p "$work/models"
cp "$model" "$work/models/inventory.mdl"
(cd "$work/models" && "$prefix/bin/pelgor-cli" run inventory.mdl >"$work/run.txt" 2>&1) || { cat "$work/run.txt"; fail "pelgor-cli run failed"; }
[ -s "$work/models/Current.ydfx" ] || fail "pelgor-cli run wrote no run data file"

entry="$prefix/share/applications/pelgor.desktop"
desktop-file-validate "$entry" >"$work/validate.txt" 2>&1 || { cat "$work/validate.txt"; fail "the desktop entry does not validate"; }
grep -qx "Exec=\"$prefix/bin/pelgor\" %f" "$entry" || fail "Exec does not start the installed pelgor: $(grep '^Exec' "$entry")"
grep -qx "TryExec=$prefix/bin/pelgor" "$entry" || fail "TryExec is not the installed pelgor: $(grep '^TryExec' "$entry")"

# The desktop reads the install's share folder as one of its data folders.
export XDG_DATA_DIRS="$prefix/share:/usr/share"
kind() { gio info -a standard::content-type "$1" | sed -n 's/^ *standard::content-type: //p'; }
# (an empty file is plain text to the desktop whatever its name: the stand-ins hold a byte)
for name in run.ydf model.ymf model.ymfx model.ypm model.ypmx; do printf 'x' >"$work/models/$name"; done
for pair in inventory.mdl=model Current.ydfx=run-data run.ydf=run-data model.ymf=binary-model \
            model.ymfx=binary-model model.ypm=packaged-model model.ypmx=packaged-model; do
    [ "$(kind "$work/models/${pair%%=*}")" = "application/x-pelgor-${pair#*=}" ] ||
        fail "${pair%%=*} is of kind '$(kind "$work/models/${pair%%=*}")'"
done
[ "$(gio mime application/x-pelgor-model | sed -n 's/^Default application for .*: //p')" = "pelgor.desktop" ] ||
    { gio mime application/x-pelgor-model; fail "pelgor is not the model's application"; }

start_window_manager
(cd "$work" && gio open "$work/models/inventory.mdl") || fail "gio open failed"
window=$(timeout 20 xdotool search --sync --onlyvisible --name "inventory.mdl" | head -1)
[ -n "$window" ] || fail "opening the model from the desktop showed no window on it"
pid=$(xdotool getwindowpid "$window")
[ "$(readlink "/proc/$pid/exe")" = "$prefix/bin/pelgor" ] || fail "the window is not the installed pelgor's"
sleep 2
import -window root "$shots/opened-from-desktop.png"
close_window "$window" "$pid" || fail "pelgor did not end on Alt+F4"
echo "PASS"
