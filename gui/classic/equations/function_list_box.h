// The classic equation editor's function list: list box 1207 with the lines of the
// category chosen in combo 1208, the same lines and categories the toolkit's picker shows.
#pragma once

#include <string>

#include "engine/model/model_block.h"
#include "gui/winemu/handles.h"

// Fills combo 1208 of dialog with the category labels and selects function_category_index.
void fill_function_categories(winemu::PelgorHandle dialog);

// Empties list box 1207 and fills it with the lines of the category selected in combo 1208
// (which becomes function_category_index); model may be null (no lookups listed).
void fill_function_list(winemu::PelgorHandle dialog, model_hnd model);

// The line of list box 1207 at index as it is inserted (the call form); "" outside.
std::string function_list_box_line(winemu::PelgorHandle dialog, int index);
