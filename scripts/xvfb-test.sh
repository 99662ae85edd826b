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
xvfb-run -a -s "-screen 0 1600x1200x24 -dpi 96" "$@"
