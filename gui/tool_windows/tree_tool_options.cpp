// The text of a tree tool's options.
#include "gui/tool_windows/tree_tool_options.h"

#include "gui/app_support/message_maps.h"
#include "gui/app_support/tool_window_messages.h"

// Composes the options text from the tool's stored settings: a sentence picked by tree_type and
// filled with the name and depths, then a fixed closing paragraph. A null tool or one without
// settings gives an empty text.
wxString tree_tool_options_text(tool_hnd tool)
{
    if (!tool || tool_record(tool)->kind != tool_kind_tree) return wxString();
    // The settings pointer is untyped; the kind test above makes this cast valid.
    const auto *s = static_cast<const tag_tree_settings *>(tool_settings(tool));
    if (!s) return wxString();
    const wxString name = wxString::FromUTF8(tool_name(tool));
    wxString kind;
    switch (s->tree_type) {
    case 1: kind = wxString::Format(GetMessageText(key_tw_tree_uses_options), name, s->depth); break;
    case 2: kind = wxString::Format(GetMessageText(key_tw_tree_both_options), name, s->depth, s->uses_depth); break;
    default: kind = wxString::Format(GetMessageText(key_tw_tree_causes_options), name, s->depth); break;
    }
    return kind + wxS("\n\n") + GetMessageText(key_tw_tree_options_kept);
}
