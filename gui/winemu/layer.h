// Start and release of the emulation layer: its program-wide state is set up when the
// application starts and released when the program ends.
#pragma once

#include <cstdint>

namespace winemu {

// After the application has bound its own handlers, before its idle handler (which
// calls PelgorIdle from then on). Sets the C numeric locale to "C", records the screen
// resolution, starts the tick stopwatch, quiets the toolkit's log and assertions. 1.
int PelgorInitLayer();
void PelgorInitEngineHook();
// Destroys the top window and ends the toolkit's main loop.
void PelgorQuitApplication();
// Closes the request slots (waiting workers get 0), frees the queue, stock objects,
// every handle record and block, and the class table. A second call finds nothing.
// Returns the number of records their owners had left behind (0 when all was released).
int release_window_resources();
// Milliseconds since the layer started.
uint32_t PelgorGetTickCount();

}  // namespace winemu
