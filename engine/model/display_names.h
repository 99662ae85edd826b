// Display names of symbols (re-cased by type, unquoted, with underscores for blanks, as the
// user's name preferences ask), axis labels with units, and the written form of a name as
// typed (bare, or in double quotes with escapes). Results live in scratch memory unless a
// function says otherwise; callers never free them.
#pragma once

#include <cstdint>

#include "engine/model/model_block.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/setting_scope.h"

// What a piece of work that writes names into a file asks of this thread's display names
// instead of the user's name preferences (name_form(), a set of these bits).
constexpr uint8_t name_form_underscores = 0x01;  // underscores for blanks whatever Show_underbar says
constexpr uint8_t name_form_stored = 0x02;       // the preferences left aside: stored case, blanks kept

// This thread's name form; setting it returns the one before.
uint8_t name_form();
uint8_t set_name_form(uint8_t form);

// Sets this thread's name form for a scope and puts the one before back at its end.
using name_form_scope = setting_scope<uint8_t, set_name_form>;

// Whether this thread's display names show underscores for blanks (and typed underscores
// read as blanks), and whether they are re-cased by variable type.
bool names_show_underscores();
bool names_recased_by_type();

// The display form of a stored name. angle 1 encloses it in "<" ">"; quote_mode 1 unquotes
// a quoted name, 2 also drops the "#" of macro-local names.
char *format_display_name(const char *name, int type, int angle, int quote_mode);

// The display form of a symbol (angle 0). An invalid symbol (0, 1, or past the block) is
// reported (kind 3) and gives "error". While a macro is expanded, symbol is an entry index
// of the current macro record.
char *symbol_display_name(model_hnd model, uint32_t symbol, int quote_mode);
char *symbol_display_name_ex(model_hnd model, uint32_t symbol, int angle, int quote_mode);

// The display name (quote mode 0) followed by suffix (null = ""); echo 1 also prints it to
// the text output. Must not be called while a macro is expanded: that is reported as an
// internal error and gives the literal "***".
const char *symbol_name_with_suffix(model_hnd model, uint32_t symbol, const char *suffix, int echo,
                                    int macro_argument);

// The axis labels' options (0x01 units alone, 0x02 no units), as the time axis dialog
// sets them; setting them returns the options before.
uint8_t axis_label_options();
uint8_t set_axis_label_options(uint8_t options);

// Axis label: mode 0 the name with " (units)" (the units alone with axis option 0x01),
// mode 1 the prefix followed by the units, mode 2 the prefix and " (units)"; the name alone
// without units or with axis option 0x02. Uses the text output channel (in-memory kind) to
// write the units. "error" (a literal) for an invalid symbol.
const char *symbol_label_text(model_hnd model, const char *prefix, uint32_t symbol, int mode);

// The written form of a name: the text itself when it is a valid bare (or needed-quoted)
// name, a new text without quotes when they were not needed, a new quoted text with
// escapes when they are; null when the name is empty. A new text has extra spare bytes
// after it, or -extra spare bytes in front of the returned address when extra < 0.
char *normalize_name(char *text, int extra, int allow_subscripts);

// A name as equation text must spell it to be read back as that name: the name itself
// when it is quoted already or scans back bare, else the name in double quotes with a
// backslash before each quote and backslash (a name that starts with "$" or spells a
// keyword). The names of a macro's expansion ("#...#") stay as they are. The result is
// name itself or a scratch text.
const char *equation_name_text(const char *name);
