// Texts of a model that graphs, tables and sketch texts name their axes and titles by.
#pragma once

#include <cstdint>

#include <wx/string.h>

#include "engine/files/settings_record.h"
#include "engine/runtime/engine_services.h"

// The model's time base: the settings' time-base variable, else "Time".
wxString time_base_name(tag_model_settings *settings);
// A variable's units as written in the model, empty when it has none.
wxString variable_units_text(model_hnd model, uint32_t symbol);
// The workbench variable's name (with its subscripts when it has a selection), empty when
// there is none.
wxString workbench_display_name(model_hnd model);
