# Sourced by the GUI tests: close_window WINDOW PID presses Alt+F4 on the window and waits
# up to 10 s for the program to end; it returns 1 when the program is still running.
# On a busy machine the window manager may not have given the window the focus in time
# and the key goes nowhere, so the key is pressed again every 2 s.
close_window() {
    local window=$1 pid=$2 i
    for i in $(seq 0 49); do
        if [ $((i % 10)) = 0 ]; then
            xdotool windowactivate --sync "$window" >/dev/null 2>&1
            xdotool key alt+F4
        fi
        sleep 0.2
        kill -0 "$pid" 2>/dev/null || return 0
    done
    return 1
}
