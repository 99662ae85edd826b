// Message texts and engine texts as toolkit strings, and the display texts of symbols.
#include "gui/app_support/gui_text.h"

#include <wx/strconv.h>

#include <strings.h>

#include <cstring>
#include <string>

#include <vector>

#include "engine/model/display_names.h"
#include "engine/model/units_records.h"
#include "engine/model/writer.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/report.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/newguiutils.h"

namespace {
// The ranges of a subscripted variable, "[a,b]"; empty for a scalar or no entry.
wxString ranges_text(model_hnd model, uint32_t symbol)
{
    // The entry is checked before the subscript record is asked for; symbol 0 or an unknown symbol
    // gives no ranges.
    tag_sub_rec *sub = sym_entry(model, symbol) ? symbol_sub_record(model, symbol) : nullptr;
    if (!sub || sub->n_dims <= 0) return wxString();
    wxString text = wxS("[");
    // At most eight ranges are read, the same limit get_wxstring_range_name puts on its index.
    for (int d = 0; d < sub->n_dims && d < 8; d++) {
        if (d) text += wxS(",");
        text += get_var_name_wxstring(model, sub->ranges[d]);
    }
    return text + wxS("]");
}

// A unit's display name: its stored name without the marker character in front.
wxString unit_name(model_hnd model, uint32_t unit, bool use_equivalents)
{
    if (use_equivalents) {
        tag_sym_entry *e = sym_entry(model, unit);
        // The representative of an equivalence class is held in the unit's own units field; 0
        // there leaves the unit standing for itself.
        if (e && e->units) unit = e->units;
    }
    const char *name = symbol_name_text(model, unit);
    // The empty name must be ruled out before the marker is skipped, or name + 1 would point past
    // the terminating NUL.
    return name && *name ? wxString::FromUTF8(name + 1) : wxString();
}
}  // namespace

wxString FromEngineText(const char *text)
{
    return text ? wxString::FromUTF8(text) : wxString();
}

wxString EngineTextShown(const char *text)
{
    wxString shown = FromEngineText(text);
    // FromUTF8 gives an empty string for invalid bytes, so empty output from non-empty input shows
    // that the conversion failed. Only then is the escaping converter used; valid text never
    // passes through it.
    if (shown.empty() && text && *text) shown = wxString(text, wxMBConvUTF8(wxMBConvUTF8::MAP_INVALID_UTF8_TO_OCTAL));
    return shown;
}

wxString get_var_name_wxstring(model_hnd model, uint32_t symbol)
{
    if (!model || !symbol) return wxString();
    return FromEngineText(symbol_name_text(model, symbol));
}

wxString get_wxstring_varname_with_ranges(model_hnd model, uint32_t symbol)
{
    if (!model || !symbol) return wxString();
    return get_var_name_wxstring(model, symbol) + ranges_text(model, symbol);
}

wxString get_wxstring_range_name(model_hnd model, uint32_t symbol, int index)
{
    if (!model || !symbol || !sym_entry(model, symbol)) return wxString();
    tag_sub_rec *sub = symbol_sub_record(model, symbol);
    if (!sub || index < 0 || index >= sub->n_dims || index >= 8) return wxString();
    return get_var_name_wxstring(model, sub->ranges[index]);
}

wxString get_wxstring_varname_formatted_for_display(model_hnd model, uint32_t symbol, int angle, int quoteMode,
                                                    int mode)
{
    if (!model || !symbol) return wxString();
    wxString text = FromEngineText(symbol_display_name_ex(model, symbol, angle, quoteMode));
    wxASSERT_MSG(mode >= name_display_plain && mode <= name_display_ranges_units, wxS("unknown name display mode"));
    // The assertion above can be compiled out, so an unknown mode still has to end here, with the
    // name alone.
    if (mode < name_display_plain || mode > name_display_ranges_units) return text;
    if (mode == name_display_ranges || mode == name_display_ranges_units) text += ranges_text(model, symbol);
    if (mode == name_display_units || mode == name_display_ranges_units) {
        // The units are shown as the variable states them, not replaced by their equivalents. A
        // variable without units gets the "no units" message text, so the parentheses are never
        // empty for lack of units.
        wxString units = get_wxstring_units(model, symbol, false);
        if (units.empty()) units = GetMessageText(key_no_units);
        wxString u = wxS(" (") + units + wxS(")");
        if (angle && !text.empty()) text.insert(text.length() - 1, u);
        else text += u;
    }
    return text;
}

wxString get_wxstring_units(model_hnd model, uint32_t symbol, bool useEquivalents)
{
    tag_sym_entry *e = model && symbol ? sym_entry(model, symbol) : nullptr;
    if (!e || !e->units) return wxString();
    tag_units_rec *rec = units_record(model, e->units);
    if (!rec) return wxString();
    int n = rec->numerator_count, d = rec->denominator_count;
    // One array holds the numerator units first and the denominator units after them, which is why
    // the second loop reads from n + i.
    std::vector<uint32_t> symbols(units_record_symbols(rec), units_record_symbols(rec) + n + d);
    wxString text;
    // A lone denominator needs something to divide: n = 0 and d = 1 gives "1/Month". With both
    // counts 0 the text stays empty.
    if (n == 0 && d > 0) text = wxS("1");
    for (int i = 0; i < n; i++) {
        if (i) text += wxS("*");
        text += unit_name(model, symbols[i], useEquivalents);
    }
    if (d > 0) {
        text += wxS("/");
        // Parentheses keep the whole product below the line: n = 1 and d = 2 gives
        // "Widget/(Person*Month)", while a single denominator gives "Widget/Month".
        if (d > 1) text += wxS("(");
        for (int i = 0; i < d; i++) {
            if (i) text += wxS("*");
            text += unit_name(model, symbols[n + i], useEquivalents);
        }
        if (d > 1) text += wxS(")");
    }
    return text;
}

wxString get_wxstring_comment(model_hnd model, uint32_t symbol, bool plain)
{
    tag_sym_entry *e = model && symbol ? sym_entry(model, symbol) : nullptr;
    // Comment offset 0 stands for no comment, so the pool is not consulted for it.
    if (!e || !e->comment) return wxString();
    const char *comment = pool_text(model_head(model)->comment_pool, e->comment);
    return FromEngineText(plain ? newgui_rich_text_to_plain(comment) : comment);
}

wxString get_wxstring_slot_name(model_hnd model, int64_t slot)
{
    return model ? FromEngineText(slot_display_name(model, slot)) : wxString();
}

wxString get_wxstring_message_prefix(int kind, int detail) { return FromEngineText(report_prefix(kind, detail)); }

bool is_time_control_name(const char *name)
{
    if (!name) return false;
    // The whole name has to match apart from letter case: "time step" is accepted, "TIME_STEP" is
    // not.
    for (const char *t : {"Time", "TIME STEP", "SAVEPER", "INITIAL TIME", "FINAL TIME"})
        if (strcasecmp(name, t) == 0) return true;
    return false;
}

void get_element_subscripts_wxstring(wxString &out, uint32_t symbol, int64_t element, model_hnd model)
{
    // Cleared before any check, so a string reused by the caller never keeps the subscripts of an
    // earlier element.
    out.clear();
    tag_sub_rec *sub = symbol ? symbol_sub_record(model, symbol) : nullptr;
    // The count is widened to a signed type to compare it with element; valid elements run from 0
    // to element_count - 1.
    if (!sub || sub->n_dims < 1 || element < 0 || element >= static_cast<int64_t>(sub->element_count)) return;
    wxString name = FromEngineText(element_display_name(model, symbol, element));
    int open = name.Find('[');
    // Keeps the display name from its first "[" on: "Stock[a,b]" gives "[a,b]". A name without one
    // leaves out empty.
    if (open != wxNOT_FOUND) out = name.Mid(static_cast<size_t>(open));
}

wxString get_wxstring_run_description(const wxString &name, const tag_run_header &header)
{
    wxString text = wxString::Format(GetMessageText(key_run_description_name), name) + wxS("\n");
    // the stored name need not end in a NUL when it fills its field
    std::string stored(header.text, strnlen(header.text, sizeof header.text));
    text += wxString::Format(GetMessageText(key_run_description_stored), wxString::FromUTF8(stored)) + wxS("\n");
    if (header.kind != 'A' && header.payoff != 0)
        text += wxString::Format(GetMessageText(key_run_description_payoff), header.payoff) + wxS("\n");
    return text;
}
