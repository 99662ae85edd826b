// Texts of a model that graphs, tables and sketch texts name their axes and titles by.
#include "gui/output/model_texts.h"

#include "engine/model/model_var_lists.h"
#include "engine/model/symbol_table.h"
#include "engine/model/display_names.h"
#include "engine/model/writer.h"

wxString time_base_name(tag_model_settings *settings)
{
    // A null settings pointer counts as offset 0, so it ends in the "Time" fallback below, as does
    // a stored text that is empty.
    uint32_t off = settings ? settings_value<uint32_t>(settings, settings_time_base_name_byte) : 0;
    const char *text = off ? settings_heap_text(settings, off) : nullptr;
    return text && *text ? wxString::FromUTF8(text) : wxString(wxS("Time"));
}

wxString variable_units_text(model_hnd model, uint32_t symbol)
{
    tag_sym_entry *entry = symbol ? sym_entry(model, symbol) : nullptr;
    // Symbol 0 is never looked up; it gives the same empty result as an unknown symbol or an entry
    // whose units are 0.
    if (!entry || !entry->units) return wxString();
    const char *text = units_record_text(model, entry->units);
    return wxString::FromUTF8(text ? text : "");
}

wxString workbench_display_name(model_hnd model)
{
    tag_workbench_fields *wb = model_workbench(model);
    // The symbol entry is checked first, so the display name is asked for only when the offset
    // resolves.
    if (!wb || !sym_entry(model, wb->sym_off)) return wxString();
    return wxString::FromUTF8(symbol_display_name(model, wb->sym_off, 1));
}
