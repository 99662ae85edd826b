#!/usr/bin/env bash
# The sketch's pictures and printing end to end (run through scripts/xvfb-test.sh): pelgor
# opens a model, View > Export Sketch writes the view as SVG, PNG and PDF into the model's
# folder under names typed into the save dialog, File > Print with "Print to File" writes a
# PDF holding the variable names, File > Print Preview shows the page, and pelgor ends with
# status 0.
# usage: sketch_export.sh PELGOR PELGOR_CLI MODEL SCREENSHOT_FOLDER NAME...
set -u
. "$(dirname "$0")/../../app/tests/gui_session.sh"
pelgor=$1 cli=$2 model=$3 shots=$4
shift 4
names=("$@")
use_private_home
mkdir -p "$work/models" "$shots"
"$cli" save "$model" "$work/models/m.mdl" >/dev/null || fail "no fixture"
start_window_manager
cd "$work"

shot() { import -window root "$shots/$1.png" 2>/dev/null; return 0; }
wait_for_file() {  # up to 10 s for FILE to exist and stop growing
    local i size=-1
    for i in $(seq 1 50); do
        if [ -s "$1" ] && [ "$(stat -c %s "$1")" = "$size" ]; then return 0; fi
        [ -f "$1" ] && size=$(stat -c %s "$1")
        sleep 0.2
    done
    return 1
}
# menu KEYS...: the keys one after another on the main window, a pause between them
menu() {
    xdotool windowactivate --sync "$window" >/dev/null 2>&1
    sleep 0.5
    local key
    for key in "$@"; do
        xdotool key "$key"
        sleep 0.6
    done
}

open_in_pelgor "m.mdl" "$work/out.txt" "$work/out.txt" "$pelgor" "$work/models/m.mdl"
sleep 1

# View > Export Sketch > SVG, PNG and PDF: the save dialog starts in the model's folder
for item in s:view.svg p:view.png d:view.pdf; do
    key=${item%%:*} file=${item#*:}
    menu alt+v x
    [ "$key" = s ] && shot export_menu
    xdotool key "$key"
    other_window_up || { shot export_no_dialog; fail "no save dialog for $file"; }
    sleep 1
    xdotool key ctrl+a
    xdotool type --delay 40 "$file"
    sleep 0.3
    xdotool key Return
    wait_for_file "$work/models/$file" || { shot export_failed; fail "$file was not written"; }
done
python3 -c "import sys, xml.etree.ElementTree as t; t.parse(sys.argv[1])" "$work/models/view.svg" ||
    fail "view.svg does not parse"
identify "$work/models/view.png" >/dev/null || fail "view.png is no picture"
pdfinfo "$work/models/view.pdf" | grep -q "^Pages: *1$" || fail "view.pdf is not one page"
for name in "${names[@]}"; do
    pdftotext "$work/models/view.pdf" - | grep -q -F "$name" || fail "view.pdf lacks $name"
done
cp "$work/models/view.png" "$shots/exported_view.png"

# File > Print: "Print to File" is the only printer without a print service; its file
# goes where the dialog says, output.pdf in a folder of the home's
menu ctrl+p
other_window_up || { shot print_no_dialog; fail "no print dialog"; }
sleep 2
# the list of printers has the keyboard: Down picks its one row
xdotool key Down
sleep 1
shot print_dialog
xdotool key alt+p
printed=
for i in $(seq 1 50); do
    printed=$(find "$work" -name output.pdf 2>/dev/null | head -1)
    [ -n "$printed" ] && wait_for_file "$printed" && break
    sleep 0.2
done
[ -n "$printed" ] || { shot print_failed; fail "Print to File wrote nothing"; }
for name in "${names[@]}"; do
    pdftotext "$printed" - | grep -q -F "$name" || fail "the printed PDF lacks $name"
done
pdftoppm -png -r 50 -singlefile "$printed" "$shots/printed_page"

# File > Print Preview: a window of the page, closed again
menu alt+f v
preview=$(timeout 10 xdotool search --sync --onlyvisible --name "^Print Preview\$" | head -1)
[ -n "$preview" ] || { shot preview_failed; fail "no print preview"; }
sleep 1.5
shot print_preview
xdotool windowactivate --sync "$preview" >/dev/null 2>&1
xdotool key alt+F4
for i in $(seq 1 25); do
    xdotool search --onlyvisible --name "^Print Preview\$" >/dev/null 2>&1 || break
    sleep 0.2
done

close_window "$window" "$pid" || fail "still running 10 s after Alt+F4"
wait "$pid" || fail "exit status $?"
echo "PASS"
