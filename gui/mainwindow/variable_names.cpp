// Names typed on the sketch: checked, then a new variable made or a variable renamed.
#include <cstring>
#include <string>

#include "engine/model/builtin_table.h"
#include "engine/model/display_names.h"
#include "engine/model/symbol_table.h"
#include "engine/sketch/function_of.h"
#include "engine/sketch/sketch_variables.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/gui_text.h"
#include "gui/mainwindow/tidy_name.h"
#include "gui/mainwindow/wxPelgorTopWindow.h"

namespace {
constexpr size_t name_limit = 256;
}  // namespace

// A separator is only remembered in blank and written when a later character arrives, so runs
// shrink to one space and none is left at either end: "__net _flow_" gives "net flow". A text of
// separators alone gives the empty string.
wxString tidy_name(const wxString &typed)
{
    wxString out;
    bool blank = false;
    for (wxUniChar c : typed) {
        bool space = c == '_' || c == ' ' || c == '\t' || c == '\n' || c == '\r';
        if (space) {
            blank = true;
            continue;
        }
        if (blank && !out.empty()) out += ' ';
        blank = false;
        out += c;
    }
    return out;
}

// Returns the new variable, or existing after a successful rename. 0 with a filled message is a
// refusal to show; 0 with an empty one also covers an empty name, a window being deleted and a
// name equal but for case.
uint32_t wxPelgorTopWindow::ValidateVariableName(const wxString &typed, uint32_t existing, wxString *message)
{
    message->clear();
    wxString name = tidy_name(typed);
    if (name.empty() || IsBeingDeleted()) return 0;
    std::string text(name.utf8_str());
    // a name that needs quotes is kept quoted, as a model file would write it
    if (char *written = normalize_name(text.data(), 0, 0)) text = written;
    // Counts UTF-8 bytes after normalization, quotes included, not characters: 255 bytes pass and
    // 256 are refused.
    if (text.size() >= name_limit) {
        *message = wxString::Format(GetMessageText(key_name_too_long), static_cast<int>(name_limit),
                                    static_cast<int>(text.size()));
        return 0;
    }
    model_hnd model = m_part.model;
    if (!model) {
        *message = wxString::Format(GetMessageText(key_name_no_model), name);
        return 0;
    }
    if (function_table_find(text.c_str()) >= 0) {
        *message = wxString::Format(GetMessageText(key_name_builtin), name);
        return 0;
    }
    // find_symbol takes a writable buffer, so it gets a copy and text stays intact for the steps
    // below.
    std::string probe = text;
    uint32_t taken = find_symbol(model, probe.data(), 0);
    // Finding existing itself is no clash; that case goes on to the comparison with its current
    // name.
    if (taken && taken != existing) {
        *message = wxString::Format(GetMessageText(key_name_taken), name);
        return 0;
    }
    tag_sketch_edit edit;
    edit.model = model;
    if (!existing) return add_sketch_variable(&edit, text.c_str());
    const char *current = symbol_name_text(model, existing);
    if (current && strcasecmp(current, text.c_str()) == 0) return 0;  // only the case differs
    return rename_variable_from_sketch(&edit, existing, text.c_str()) ? existing : 0;
}
