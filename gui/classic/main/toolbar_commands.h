// The main commands of the model window toolbar: a command is packed into a record,
// runs on a worker (or at once for the few that need none) and is dropped while an engine
// job runs or no model window is active. Simulate, the model tests, set-up and live mode,
// run names, and the hand-over of window commands (below 501) and engine commands.
#pragma once

#include <cstdint>

#include "gui/classic/main/model_toolbar.h"
#include "gui/winemu/messages.h"

// Scratch memory is 4-byte aligned, and so is the record.
#pragma pack(push, 4)
struct tag_main_command {
    uint32_t command;
    int64_t word;                  // field notices: notice code in bits 16-31, control id in 0-15
    int64_t parameter;
    tag_toolbar_record *toolbar;   // the current toolbar when queued
};
#pragma pack(pop)

// The toolbar's model-test command: the simulate command's test form, which opens the
// model-test dialog.
constexpr uint32_t toolbar_model_tests = 640;

// Queues the command as described above. 1 when it was started, 0 when dropped.
int queue_main_command(uint32_t command, int64_t word, int64_t parameter);
// True for every id except 638 and 639.
bool command_needs_worker(uint32_t command);
// Carries out one command; 1.
int execute_main_command(tag_main_command *record);

// A simulation shortcut as a toolbar command (any thread): kind 3 toggles the live mode,
// kind 0 enters set-up (only from idle), any other kind simulates.
void post_main_command(int kind);

// The run-name field's keys, a filter of the window-pair list: Return or Ctrl+R simulates,
// Ctrl+B toggles the live mode, Ctrl+E sets up (the key still reaches the field), Page Up
// and Page Down go to the sketch of the active model window (0: the loop dispatches the
// readdressed message). 1 when the message was dispatched or swallowed; 0 also when it is
// not for window.
int toolbar_field_key_hook(winemu::PelgorHandle window, winemu::PelgorMessage *message);
