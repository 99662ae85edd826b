// Texts and values shown by the toolkit windows: message texts by key, UTF-8 to toolkit
// strings, and the display texts of model symbols (names, ranges, units, comments).
#pragma once

#include <wx/string.h>

#include "engine/model/model_block.h"
#include "engine/rundata/run_file_format.h"
#include "gui/app_support/message_maps.h"

// Engine text (UTF-8) as a toolkit string; null gives an empty string.
wxString FromEngineText(const char *text);
// Engine text to be read by the user, as FromEngineText, but a byte that is no UTF-8 (a
// name read from a damaged file or a file in another code page) is shown as a \ooo escape
// instead of emptying the whole text. Not for paths: the escaped name is no file.
wxString EngineTextShown(const char *text);

// Display modes of a variable's name.
enum {
    name_display_plain = 0,
    name_display_units = 1,        // " (units)" after the name
    name_display_ranges = 2,       // "[range,...]" after the name
    name_display_ranges_units = 3  // both, ranges first
};
// A variable's name as the windows show it: the display name (in angle brackets with
// angle, unquoted by quoteMode as the engine's display names are), with its subscript
// ranges and units as mode asks; with angle the additions go inside the closing bracket.
// Empty for symbol 0.
wxString get_wxstring_varname_formatted_for_display(model_hnd model, uint32_t symbol, int angle, int quoteMode = 0,
                                                    int mode = name_display_plain);
// The symbol's stored name; empty for symbol 0 or one without a name.
wxString get_var_name_wxstring(model_hnd model, uint32_t symbol);
// The stored name, then "[" the range names joined by "," "]" when subscripted.
wxString get_wxstring_varname_with_ranges(model_hnd model, uint32_t symbol);
// The name of the variable's subscript range of dimension index; empty when there is none.
wxString get_wxstring_range_name(model_hnd model, uint32_t symbol, int index);
// The units expression of a variable: numerator units joined by "*" ("1" when there are
// none but a denominator), "/" and the denominator units (in parentheses when two or
// more); empty without units. With useEquivalents each unit is first replaced by the
// representative of its equivalence class.
wxString get_wxstring_units(model_hnd model, uint32_t symbol, bool useEquivalents);
// The symbol's comment; with plain, a rich-text comment as its plain text.
wxString get_wxstring_comment(model_hnd model, uint32_t symbol, bool plain);
// The element reference (name[elements]) that owns a value slot.
wxString get_wxstring_slot_name(model_hnd model, int64_t slot);
// The element names of element (0-based, the last dimension fastest) of a subscripted
// variable, joined by "," between "[" and "]", into out; out empty for a variable without
// subscripts or an element past the last.
void get_element_subscripts_wxstring(wxString &out, uint32_t symbol, int64_t element, model_hnd model);
// A run's description in lines, each ended by a line feed: the name it is listed by, the
// name stored in it, and the payoff of a run that is not a plain simulation (kind 'A')
// when it is not 0.
wxString get_wxstring_run_description(const wxString &name, const tag_run_header &header);
// The prefix text of an engine message kind ("SYNTAX:" ...).
wxString get_wxstring_message_prefix(int kind, int detail);
// true for the built-in time names (Time, TIME STEP, SAVEPER, INITIAL TIME, FINAL TIME),
// letter case ignored.
bool is_time_control_name(const char *name);
