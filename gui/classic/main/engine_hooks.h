// What the engine does at the host's idle time and the classic autosave timer.
#pragma once

// The engine's idle work: the main-thread requests waiting in the request slots; 0.
int engine_idle_work();
// The engine's idle step, run by the emulation layer after it served the request slots:
// the idle work, then scratch memory is freed while no worker job holds it.
void engine_idle_hook();

// Restarts the classic main window's autosave timer (one tick a minute) when autosave is
// on; the toolkit GUI saves on its own, so there nothing happens.
void restart_autosave_timer();

// One tick of the autosave timer: once the minutes since the last save reach the autosave
// interval and no simulation runs, the changed models are saved and the count starts
// again. The count of minutes so far (0 after a save).
int autosave_minute();
