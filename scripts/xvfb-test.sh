#!/usr/bin/env bash
# Runs one GUI test program under a private X server, with the fonts, settings and log
# folders every GUI test expects: usage: scripts/xvfb-test.sh PROGRAM [ARGS...]
set -euo pipefail
work=$(mktemp -d "${TMPDIR:-/tmp}/pelgor_xvfb_XXXXXX")
trap 'rm -rf "$work"' EXIT

# "Pelgor Sans" and "Courier" are the model files' usual faces, "Pelgor Sans Mono" the
# equation editor's; map them to DejaVu so every machine measures and draws text alike.
mkdir -p "$work/fontconfig" "$work/home"
cat > "$work/fontconfig/fonts.conf" <<'CONF'
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <include ignore_missing="yes">/etc/fonts/fonts.conf</include>
  <alias binding="same"><family>Pelgor Sans</family><prefer><family>DejaVu Sans</family></prefer></alias>
  <alias binding="same"><family>Pelgor Sans Mono</family><prefer><family>DejaVu Sans Mono</family></prefer></alias>
  <alias binding="same"><family>Courier</family><prefer><family>DejaVu Sans Mono</family></prefer></alias>
</fontconfig>
CONF
printf '[pelgor]\nCheckForUpdatesOnStartup=1,1\nDarkMode=0\n' > "$work/home/.pelnil.ini"

export GDK_BACKEND=x11 LANG=C.UTF-8 NO_AT_BRIDGE=1
export FONTCONFIG_FILE="$work/fontconfig/fonts.conf"
export PELGORHOME="$work/home" PELGORERROR="$work/home"
export PELGOR_TEST_WORK_DIR="$work"
# the start screen would float over the windows the tests look for
export PELGOR_NO_START_SCREEN=1
# The server picks a free display itself and names it once it takes connections: choosing
# a number first, as xvfb-run -a does, lets two tests started at once share one server, and
# one test's end then takes the display from under the other.
Xvfb -displayfd 3 -screen 0 1600x1200x24 -dpi 96 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 1 300); do
    [ -s "$work/display" ] && break
    kill -0 "$xvfb" 2>/dev/null || { echo "xvfb-test.sh: Xvfb did not start: $(cat "$work/xvfb.log")" >&2; exit 1; }
    sleep 0.1
done
[ -s "$work/display" ] || { echo "xvfb-test.sh: Xvfb named no display in 30 s" >&2; exit 1; }
export DISPLAY=":$(head -n 1 "$work/display")"
unset XAUTHORITY
# CTest names the guard that stops the program under test at a toolkit call from a worker
# thread (gui/winemu/tests/toolkit_thread_guard.cpp)
if [ -n "${PELGOR_TOOLKIT_THREAD_GUARD:-}" ]; then
    export LD_PRELOAD="$PELGOR_TOOLKIT_THREAD_GUARD${LD_PRELOAD:+:$LD_PRELOAD}"
fi
"$@"
