// Escape and the text line of the floating object panels.
#include "gui/sketch/wxPelgorFloatingPropertiesPanelBase.h"

#include <cstring>

#include <wx/msgdlg.h>
#include <wx/window.h>

#include "engine/sketch/sketch_object_text.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/gui_text.h"
#include "gui/app_support/object_panel_messages.h"
#include "gui/sketch/sketch_records.h"
#include "gui/sketch/wxPelgorSketchPanel.h"

// Turns Escape into an ordinary close request and stores object text with a length check before
// the write. The two halves share nothing: the key half remembers one bound window, while the
// static text half works only on the arguments it is given.
wxPelgorFloatingPropertiesPanelBase::~wxPelgorFloatingPropertiesPanelBase() = default;

void wxPelgorFloatingPropertiesPanelBase::BindEscapeToClose(wxWindow *window)
{
    // Dropping the earlier binding first keeps one handler at most, so binding twice does not ask
    // to close twice.
    if (m_escapeWindow) m_escapeWindow->Unbind(wxEVT_CHAR_HOOK, &wxPelgorFloatingPropertiesPanelBase::OnEscapeKey, this);
    m_escapeWindow = window;
    if (window) window->Bind(wxEVT_CHAR_HOOK, &wxPelgorFloatingPropertiesPanelBase::OnEscapeKey, this);
}

void wxPelgorFloatingPropertiesPanelBase::OnEscapeKey(wxKeyEvent &event)
{
    if (event.GetKeyCode() != WXK_ESCAPE || !m_escapeWindow) {
        // Skipping passes other keys on to the focused control; without it no typing would arrive
        // there.
        event.Skip();
        return;
    }
    m_escapeWindow->Close(false);
}

tag_node_object *wxPelgorFloatingPropertiesPanelBase::SetObjectText(wxPelgorObjectPaneHost *host,
                                                                    tag_model_window_part *part, uint16_t index,
                                                                    const char *text)
{
    tag_sketch_view *view = part_view(part);
    tag_node_object *record = GetSketchNode(view, index);
    if (!record || record->kind < sketch_kind_variable) return nullptr;
    // A text of exactly the room's length still fits.
    if (text && std::strlen(text) > sketch_object_text_room(record->extras)) {
        wxMessageBox(GetMessageText(key_panel_text_too_long), GetMessageText(key_caption), wxOK | wxICON_WARNING);
        return nullptr;
    }
    if (!set_sketch_object_name(view, index, text)) return nullptr;
    if (wxPelgorSketchPanel *panel = host ? host->GetSketchPanel() : nullptr) panel->RefreshObject(index);
    // Looked up anew, since a record pointer taken before the store may no longer hold.
    return GetSketchNode(part_view(part), index);
}
