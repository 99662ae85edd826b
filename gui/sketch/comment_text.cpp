// Comment texts, fonts and control captions for the object panels.
#include "gui/sketch/comment_text.h"

#include <wx/debug.h>

#include "engine/sketch/control_kinds.h"
#include "gui/app_support/message_maps.h"
#include "gui/app_support/comment_messages.h"
#include "gui/sketch/sketch_records.h"

namespace {
wxString caption_text(int caption)
{
    switch (caption) {
    case caption_view: return GetMessageText(key_cmt_click_caption_view);
    case caption_file: return GetMessageText(key_cmt_click_caption_file);
    case caption_web: return GetMessageText(key_cmt_click_caption_web);
    case caption_target: return GetMessageText(key_cmt_click_caption_target);
    case caption_variable: return GetMessageText(key_cmt_click_caption_variable);
    case caption_item_variable: return GetMessageText(key_cmt_click_caption_item_variable);
    case caption_range: return GetMessageText(key_cmt_click_caption_range);
    default: return wxString();
    }
}
}  // namespace

wxString GetCommentStringFromWordDefault(const tag_node_object *record) { return GetCommentStringFromWord(record, 0); }

wxString GetCommentHeadFromWord(const tag_node_object *record) { return GetCommentStringFromWord(record, 1); }

void GetObjectProperties(int kind, int action, bool &noPicture, bool &hasAction, bool &hasTarget, bool &hasText)
{
    tag_control_properties p;
    p.no_picture = noPicture, p.has_action = hasAction, p.has_target = hasTarget, p.has_text = hasText;
    bool known = control_object_properties(kind, action, &p);
    wxASSERT_MSG(known, "GetObjectProperties: false");
    noPicture = p.no_picture, hasAction = p.has_action, hasTarget = p.has_target, hasText = p.has_text;
}

wxString GetObjectOnClickedLabel(int kind, int action)
{
    bool internal = false;
    int caption = control_on_click_caption(kind, action, &internal);
    wxASSERT_MSG(!internal, "GetObjectOnClickedLabel: false");
    return caption_text(caption);
}

wxString GetCommentOnClickedLabel(int entry) { return caption_text(comment_on_click_caption(entry)); }

wxString GetGUIObjectDefaultText(int kind)
{
    switch (control_default_text(kind)) {
    case default_text_button: return GetMessageText(key_cmt_default_button_text);
    case default_text_static: return GetMessageText(key_cmt_default_static_text);
    case default_text_check_box: return wxS("Check box");
    case default_text_radio_button: return wxS("Radio button");
    case default_text_empty: return wxString();
    default: wxFAIL_MSG("GetGUIObjectDefaultText: false"); return GetMessageText(key_cmt_default_unknown_text);
    }
}
