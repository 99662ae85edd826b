#!/usr/bin/env bash
# Under a private X server (run through scripts/xvfb-test.sh): pelgor started on each model
# of the folder and closed writes nothing on standard error, GTK's complaints included.
# Each box a model brings up (a question about errors, the messages of the check) is
# answered, and the main window behind it must be painted, not left black.
# usage: quiet_start.sh PELGOR MODEL_FOLDER
set -u
. "$(dirname "$0")/gui_session.sh"
pelgor=$1 folder=$2
start_window_manager
mkdir -p "$work/models"
cp "$folder"/* "$work/models/"  # models include others by their names

# mean brightness (0 to 1) of the area WxH+X+Y of the screen
brightness() { import -window root -crop "$1" +repage -colorspace Gray -format "%[fx:mean]" info: 2>/dev/null; }

failures=0
for model in "$work"/models/*.mdl; do
    name=$(basename "$model")
    err="$work/${name%.mdl}.err"
    "$pelgor" "$model" >/dev/null 2>"$err" &
    pid=$!
    # the main window's title names the model after "Pelgor "; a box that comes up first
    # is captioned "Pelgor" alone
    main=$(timeout 60 xdotool search --sync --onlyvisible --pid "$pid" --name "^Pelgor ." | head -1)
    if [ -z "$main" ]; then
        echo "FAIL: $name: no main window"
        failures=$((failures + 1))
        kill -9 "$pid" 2>/dev/null
        continue
    fi
    closed=0
    quiet_rounds=0
    # a loaded machine may take long to open a model and bring up its boxes: the rounds go
    # on until the program has ended, for up to two minutes
    deadline=$((SECONDS + 120))
    while [ $SECONDS -lt $deadline ]; do
        sleep 0.5
        kill -0 "$pid" 2>/dev/null || break
        boxes=
        for w in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | grep -v "^$main\$"); do
            title=$(xdotool getwindowname "$w" 2>/dev/null)
            # GTK's unnamed helpers are no boxes, nor is the message window
            [ -n "$title" ] && [ "${title#Messages: }" = "$title" ] && boxes="$boxes $w"
        done
        if [ -n "$boxes" ]; then
            quiet_rounds=0
            # the main window's tool bars, under the box's parent: drawn, not black
            level=$(brightness 600x60+0+30)
            if awk "BEGIN { exit !(${level:-0} < 0.3) }"; then
                import -window root "$work/${name%.mdl}_black.png"
                echo "FAIL: $name: the main window is black behind a box (brightness $level)"
                failures=$((failures + 1))
            fi
            for w in $boxes; do
                xdotool windowactivate --sync "$w" >/dev/null 2>&1
                xdotool key Return
            done
            continue
        fi
        quiet_rounds=$((quiet_rounds + 1))
        [ $quiet_rounds -ge 3 ] || continue
        if close_window "$main" "$pid"; then closed=1; break; fi
        # a box that came up meanwhile holds the close: answered before the next try
        quiet_rounds=0
    done
    if [ $closed = 0 ] && kill -0 "$pid" 2>/dev/null; then
        echo "FAIL: $name: pelgor did not end; its threads:"
        show_stacks "$pid"
        kill -9 "$pid"
        failures=$((failures + 1))
        continue
    fi
    wait "$pid"
    pid=
    if grep -v '^pelgor: ' "$err" | grep -q .; then
        echo "FAIL: $name wrote on standard error:"
        grep -v '^pelgor: ' "$err" | head -5
        failures=$((failures + 1))
    fi
done
[ $failures = 0 ] || fail "$failures faults"
echo PASS
