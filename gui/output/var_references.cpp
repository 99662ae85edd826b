// Splitting, joining and quoting variable references, and the model's time base.
#include "gui/output/var_references.h"

#include <string>

#include <wx/arrstr.h>

#include "engine/files/settings_record.h"
#include "engine/model/node_codes.h"
#include "engine/model/subscript_ranges.h"
#include "engine/model/symbol_table.h"
#include "engine/session/display_runs.h"
#include "gui/app_support/name_expressions.h"

namespace {

// An element the subscripts window activated.
constexpr uint16_t element_active_flag = 0x0004;

// True only when the match starts at 0 and is as long as the text, so a pattern that fits just a
// part is refused. A null pattern gives false, which makes UnquoteVarName keep the quotes unless
// always is set.
bool matches_whole(wxRegEx *pattern, const wxString &text)
{
    size_t start = 0, length = 0;
    return pattern && pattern->Matches(text) && pattern->GetMatch(&start, &length) && start == 0 &&
           length == text.length();
}

uint32_t symbol_named(model_hnd model, const wxString &name)
{
    std::string copy(name.utf8_str().data());
    return find_symbol(model, copy.data(), 0);
}

// Offset and scale of the model's time base; Time itself (0, 1) when it names none.
void time_base_of(model_hnd model, double *offset, double *scale)
{
    *offset = 0;
    *scale = 1;
    tag_model_settings *s = model ? settings_of(model) : nullptr;
    if (!s) return;
    // The symbol already resolved in the model's state comes first; the name kept in the settings
    // is looked up only when that is 0.
    uint32_t sym = model_state_fields(s)->time_base_symbol;
    if (!sym) {
        const char *name = settings_heap_text(s, *settings_field<uint32_t>(s, settings_time_base_name_byte));
        if (name && *name) sym = symbol_named(model, wxString::FromUTF8(name));
    }
    tag_sym_entry *e = sym ? sym_entry(model, sym) : nullptr;
    // A symbol of another type leaves the defaults 0 and 1. In a TIME_BASE entry the two range
    // fields hold the offset and the scale instead of limits.
    if (!e || e->type != TIME_BASE) return;
    *offset = e->range_min;
    *scale = e->range_max;
}

}  // namespace

std::vector<wxString> SplitVarNameAndSubscripts(wxRegEx &pattern, const wxString &text, size_t *end, bool)
{
    std::vector<wxString> parts;
    if (end) *end = 0;
    if (!pattern.IsValid() || !pattern.Matches(text)) return parts;
    size_t start = 0, length = 0;
    if (end && pattern.GetMatch(&start, &length)) *end = start + length;
    wxString name = pattern.GetMatch(text, 1);
    if (!name.empty()) parts.push_back(name);
    // Group 1 is the name and group 2 the subscript list. GetMatchCount counts the whole match
    // too, so group 2 exists only when the count is above 2.
    wxString list = pattern.GetMatchCount() > 2 ? pattern.GetMatch(text, 2) : wxString();
    if (!list.empty()) {
        // a comma inside a quoted element is cut like any other
        for (wxString piece : wxSplit(list, wxS(','), wxS('\0'))) {
            // Trimming comes before the test for empty, so a piece of blanks alone is dropped: the
            // list "a, ,b" gives a and b.
            piece.Trim(true).Trim(false);
            if (!piece.empty()) parts.push_back(piece);
        }
    }
    return parts;
}

// Index 0 is taken as the name even when it is not wanted: the parts x, a, b give x[a,b], or [a,b]
// without the name.
wxString JoinVarNameAndSubscripts(const std::vector<wxString> &parts, bool withName)
{
    wxString text;
    if (withName && !parts.empty()) text = parts[0];
    if (parts.size() > 1) {
        text += wxS("[");
        for (size_t i = 1; i < parts.size(); i++) {
            if (i > 1) text += wxS(",");
            text += parts[i];
        }
        text += wxS("]");
    }
    return text;
}

wxString UnquoteVarName(const wxString &name, bool always)
{
    if (!name.StartsWith(wxS("\""))) return name;
    wxString result = name;
    result.Replace(wxS("\\\""), wxS("\""));
    // The outer quotes are cut by position after the escaped ones are restored: a quoted a b has 5
    // characters and keeps the 3 from position 1. A lone quote gives an empty string.
    result = result.Mid(1, result.length() >= 2 ? result.length() - 2 : 0);
    if (!always && !matches_whole(rePlainVarNameWhole, result)) return name;
    return result;
}

wxString QuoteVarName(wxString &name)
{
    if (matches_whole(rePlainVarNameWhole, name) || matches_whole(reVarNameWhole, name)) return name;
    name.Replace(wxS("\""), wxS("\\\""));
    return wxString::Format(wxS("\"%s\""), name);
}

wxString UnquoteVarReference(const wxString &reference, bool withName, bool always)
{
    if (!reVarRefAtStart) return wxString();
    std::vector<wxString> parts = SplitVarNameAndSubscripts(*reVarRefAtStart, reference);
    for (wxString &part : parts) part = UnquoteVarName(part, always);
    return JoinVarNameAndSubscripts(parts, withName);
}

wxString ReferenceName(const wxString &reference)
{
    wxString name = reference.BeforeFirst('[');
    return name.Trim().Trim(false);
}

// Subscripts play no part in the lookup, so x[a] and x[b] both give the symbol of x.
uint32_t ReferenceSymbol(model_hnd model, const wxString &reference)
{
    wxString name = ReferenceName(reference);
    if (name.length() >= 2 && name.StartsWith(wxS("\"")) && name.EndsWith(wxS("\""))) name = name.Mid(1, name.length() - 2);
    return model && !name.empty() ? symbol_named(model, name) : 0;
}

std::vector<wxString> ExpandSubscriptRange(model_hnd model, const wxString &name)
{
    uint32_t sym = model ? symbol_named(model, name) : 0;
    tag_sym_entry *e = sym ? sym_entry(model, sym) : nullptr;
    // Whatever is not a range comes back unchanged, including an unknown name or any name without
    // a model, so callers can pass single elements through as well.
    if (!e || e->type != FVAR) return {name};
    std::vector<wxString> active;
    wxString first;
    tag_range_rec *range = symbol_range_record(model, sym);
    uint32_t n = range ? range->n_elements : 0;
    for (uint32_t i = 0; i < n; i++) {
        // the record may move when a name is read; look it up again each time
        uint32_t element = symbol_range_record(model, sym)->items[i];
        tag_sym_entry *el = sym_entry(model, element);
        if (!el) continue;
        wxString elementName = wxString::FromUTF8(symbol_name_text(model, element));
        if (i == 0) first = elementName;
        if (el->flags & element_active_flag) active.push_back(elementName);
    }
    // The result has at least one entry. With no active element it is the first one's name, which
    // is an empty string for a range without elements.
    if (active.empty()) active.push_back(first);
    return active;
}

// With an offset of 2000 and a scale of 0.25, time 8 becomes 2002. Without a time base the value
// comes back unchanged.
double ToTimeBase(model_hnd model, double time)
{
    double offset, scale;
    time_base_of(model, &offset, &scale);
    return scale * time + offset;
}

double ToTimeBaseLength(model_hnd model, double length)
{
    double offset, scale;
    time_base_of(model, &offset, &scale);
    // A span takes the scale but not the offset, which would cancel out between its two ends: at a
    // scale of 0.25 a length of 8 gives 2.
    double v = scale * length;
    return v > 0 ? v : 0.5;
}
