// The classic model settings dialog (template 260): a tab control whose seven pages edit
// the time bounds, the notes and password, the sketch options, the units equivalences, the
// file aliases, the reference-mode datasets and the file format. The pages work on a copy;
// OK writes what changed into the model, Cancel leaves it as it was. While a simulation
// mode is on the time bounds are locked: the dialog opens on Info and refuses Time Bounds.
#pragma once

#include <cstdint>

#include "engine/model/model_block.h"
#include "gui/winemu/handles.h"

constexpr int32_t model_settings_template = 260;
constexpr int32_t settings_tab_control = 869;

// Runs the dialog on the model (any thread). 1 when accepted (the model counts as changed
// when something was written), 0 when cancelled, without a model, or while another runs.
int model_settings_dialog(model_hnd model);

int64_t model_settings_dialog_proc(winemu::PelgorHandle dialog, uint32_t message, uint64_t wparam, int64_t lparam);
// Creates the page of tab (0 time bounds, 1 information, 2 sketch options, 3 units, 4 file
// aliases, 5 reference modes, 6 file format) in the tab control, shows it and selects it.
void show_settings_page(winemu::PelgorHandle dialog, int tab);
// Creates the tab control with its tabs over the dialog's page area and shows the first
// page that is not locked.
void create_settings_tabs(winemu::PelgorHandle dialog, winemu::PelgorHandle font);
int64_t settings_page_proc(winemu::PelgorHandle page, uint32_t message, uint64_t wparam, int64_t lparam);
int64_t time_page_proc(winemu::PelgorHandle page, uint32_t message, uint64_t wparam, int64_t lparam);
