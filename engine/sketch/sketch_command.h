// Commands to a model window: which thread a command runs on, whether it is refused while
// the engine is busy, and the one switch that carries it out.
//
// Numbers 315 to 541 are the window's commands; numbers outside that range, and the ones
// the switch has no case for that the window simply ignores, are accepted with result 1.
// Commands 343, 383, 495, 531, 535, 541, 587 and 588 run on a worker thread when they are
// sent from the main thread (the result is then 1 at once).
#pragma once

#include <cstdint>

constexpr int32_t first_sketch_command = 315;
constexpr int32_t last_sketch_command = 541;
// The parameter of commands the engine sends itself; they pass while the engine is busy.
constexpr int64_t sketch_command_from_engine = -1;

// What a command carries to the thread that runs it (scratch memory, kept alive while a
// worker runs it). Scratch memory is 4-byte aligned, and so is the record.
#pragma pack(push, 4)
struct tag_sketch_command_rec {
    void *caller;       // the window record that sent it
    void *window;       // the model window's sketch state (tag_sketch_window)
    int32_t command;
    int64_t parameter;  // 0 from menus, -1 from the engine, a list index for list replies
};
#pragma pack(pop)

// Refuses (0) a command whose parameter is not -1 while a worker job runs or an engine
// message box is open; otherwise runs it as described above and returns sketch_command's
// result, 1 for a command handed to a worker, or 0 when no worker could be made.
int dispatch_sketch_command(void *caller, void *window, int32_t command, int64_t parameter);

// Carries out one command on the window's sketch state: 1 for a handled or ignored
// command (a refused precondition included); 0 for a command whose action this build
// does not carry, or whose window entry (sketch_window.h) the window does not give (it is
// refused, nothing changes). Command 492 gives the window's close entry's answer: 0 closed,
// -1 kept open. Commands 531 and 541 may run on a worker: the window's entries are then
// called there.
int sketch_command(tag_sketch_command_rec *record);

// 1 when the window merely ignores the command number (no action, result 1).
int sketch_command_is_ignored(int32_t command);
