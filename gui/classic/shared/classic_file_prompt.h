// The engine's file-name prompt on the emulated open and save dialogs: the filter list from
// the prompt's bit masks, the start folder and name, completion with an extension and the
// name handed back relative to the model directory. Any thread; the dialog runs on the
// main thread. Modes as in engine/files/prompt_names.h.
#pragma once

#include <cstdint>

#include "gui/winemu/files.h"
#include "gui/winemu/handles.h"

// The emulated dialogs; nonzero when a file was chosen (the path in record->file).
int open_file_dialog(winemu::PelgorHandle owner, winemu::PelgorOpenFileName *record);
int save_file_dialog(winemu::PelgorHandle owner, winemu::PelgorOpenFileName *record);

// The chosen name in scratch memory, null when cancelled. select_low and select_high name
// the filter to preselect by its bit value; custom_filter (a pattern list) and default_ext
// (without the dot) may be null.
char *classic_prompt_file_name(winemu::PelgorHandle owner, const char *title, const char *default_path, int mode,
                               int mask_low, int mask_high, int select_low, int select_high,
                               const char *custom_filter, const char *default_ext);
// The service entry's form: owned by the main window, the custom filter the flags give.
char *classic_prompt_file_name_entry(const char *title, const char *default_name, int mode, int filters,
                                     int second_filters, int selected, int selected_second, int flags,
                                     const char *default_extension);
// Several files: the number chosen (0 when cancelled), *out_list an array of full paths
// in scratch memory.
int prompt_file_names(const char *title, int mask_low, int mask_high, int select_low, int select_high,
                      const char *custom_filter, const char *default_ext, char ***out_list);
// The same as one text: the single path, or the paths joined with ","; null when cancelled.
char *prompt_file_names_joined(const char *title, int mask_low, int mask_high, int select_low, int select_high,
                               const char *custom_filter, const char *default_ext);

// The request by which a worker's prompt runs on the main thread.
constexpr uint32_t request_prompt_file_name = 30;
