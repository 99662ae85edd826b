// The datasets page of the control panel: the run data files of the model folder that are
// not shown beside the display runs that graphs and tables show, with buttons that load,
// unload, describe, delete and browse for runs; the text that describes a run; and the
// filling of a comma-separated field with run files chosen in a file dialog.
#pragma once

#include <cstdint>
#include <string>

#include "engine/model/model_block.h"
#include "engine/rundata/run_file_format.h"
#include "gui/winemu/handles.h"

constexpr int32_t datasets_page_template = 158;

// The page's items.
enum : int32_t {
    datasets_item_available = 1067,    // run files of the folder (several rows may be selected)
    datasets_item_describe = 1068,     // describe the selected available run
    datasets_item_unload = 1069,
    datasets_item_spare = 1070,        // optional, no action
    datasets_item_delete = 1074,
    datasets_item_loaded = 1076,       // the display runs, row k = entry k
    datasets_item_load = 1077,
    datasets_item_describe_loaded = 1078,
    datasets_item_browse = 1079,
};

// The page's dialog procedure, for the control panel to host on template 158 (modeless,
// one page at a time). The page knows itself while it exists; the service entries below
// act only then.
int64_t datasets_page_proc(winemu::PelgorHandle page, uint32_t message, uint64_t wparam, int64_t lparam);

// The fill_datasets_page service: the display runs' names, their count and the number of
// active runs. count -1: the runs changed; both lists are disabled until the page is next
// activated, when it fills them again. Nothing while no datasets page is open.
void show_display_runs(const char *const *names, int count, int active);
// The refresh_datasets_list service: refills the list of available run files. 1 when a
// datasets page is open, else 0.
int refresh_datasets_page();

// 1 when name equals (letter case ignored) one of the model's display-run names; 0
// otherwise, also for a model without a settings record or heap.
int is_dataset_name(model_hnd model, const char *name);

// A scratch text describing a run, ending in exactly one line feed. header is the run's
// header; its run_info, when not 0, is the handle of the run info block whose first two
// texts are shown. mode 0 everything (name first); 1 the header text only; 2 the first info
// text; 3 the second; 4 the payoff (never for a kind 'A' run, nor a payoff of 0).
char *dataset_description(const char *name, const tag_run_header *header, int mode);

// Asks for files (kind 0 run data, 1 command scripts, 2 change files, 3 data files) and
// puts them, comma-joined, over the field's selection; then tidies the field: leading
// blanks and commas dropped, runs of commas made one, a trailing comma dropped.
void edit_run_file_list_field(winemu::PelgorHandle field, int kind);
// The tidying alone (for tests): the text as the field keeps it.
std::string tidy_run_file_list(const std::string &text);
