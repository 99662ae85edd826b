// What the model files use of layers that are built later (model windows and sketches,
// XMILE, data import, dialogs, live mode, the toolkit GUI). Each is
// declared weak: while its layer is not linked the address is null and the caller goes on
// headless, as each comment says.
#pragma once

#include "engine/model/model_block.h"

// --- model windows and sketches: headless there is no window; an opened model becomes
// the current model and no window already shows a file
void *find_model_window(const char *path, int flags, int unused) __attribute__((weak));
void *create_sketch_window(model_hnd model, const char *path, const char *directory) __attribute__((weak));
void recent_models(const char *path, int mode) __attribute__((weak));
void save_all_changed_models() __attribute__((weak));
void query_save_changes(int mode) __attribute__((weak));
// 1 while a model window can show a model's errors; absent: errors are only reported
int view_change_check_installed() __attribute__((weak));
void init_sketch_defaults(tag_model_settings *settings) __attribute__((weak));

// --- files of other kinds: absent, XMILE files are refused with a message
char *ImportXmileModel(const char *path) __attribute__((weak));
int ExportXmileModel(model_hnd model, const char *path) __attribute__((weak));

// --- runs: absent, reference-mode sets are not written as runs
int import_data_for_model(model_hnd model, const char *source_name, int all) __attribute__((weak));
void close_data_workbooks(int mode) __attribute__((weak));
void free_sensitivity_save_list() __attribute__((weak));
int start_live_mode(int mode) __attribute__((weak));
void open_plausor_dialog() __attribute__((weak));

// --- dialogs: absent, no other file name can be chosen (cancelled)
char *prompt_file_name(const char *title, const char *default_name, int mode, int filters, int second_filters,
                       int selected, int selected_second, int unused, const char *default_extension)
    __attribute__((weak));

// --- toolkit GUI notices
void newgui_show_model_description(model_hnd model, const char *text) __attribute__((weak));
void newgui_show_model_errors() __attribute__((weak));
void newgui_end_wip_windows(int mode) __attribute__((weak));
void newgui_post_sim_control_after() __attribute__((weak));
