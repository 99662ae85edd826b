// The tool-name panel of the analysis-tool option dialogs.
#include "gui/tool_windows/wxPelgorWorkbenchToolNameOptionsPanel.h"

#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "engine/runtime/hblk.h"
#include "gui/app_support/message_maps.h"
#include "gui/app_support/tool_window_messages.h"

namespace {
// Room a name may grow by in place before it needs a new chunk.
constexpr int name_spare_bytes = 10;
}  // namespace

wxPelgorWorkbenchToolNameOptionsPanel::wxPelgorWorkbenchToolNameOptionsPanel(tool_hnd tool, wxWindow *parent,
                                                                             bool showAuto)
    : m_tool(tool), m_showAuto(showAuto)
{
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    wxPanel::Create(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE,
                    wxS("panel"));
    CreateControls();
    // the style stops the keys' hook too: Escape and Enter typed in the name field reach
    // the dialog's buttons only when the panel hands them on
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent &event) {
        wxWindow *parent = GetParent();
        if (!parent || !parent->GetEventHandler()->ProcessEvent(event)) event.Skip();
    });
    if (GetSizer()) GetSizer()->SetSizeHints(this);
}

void wxPelgorWorkbenchToolNameOptionsPanel::CreateControls()
{
    auto *box = new wxStaticBox(this, wxID_ANY, GetMessageText(key_tw_tool_group));
    auto *label = new wxStaticText(box, wxID_STATIC, GetMessageText(key_tw_tool_name));
    m_name = new wxTextCtrl(box, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                            wxS("text"));
    m_name->SetName(GetMessageText(key_tw_tool_name));
    if (m_showAuto)
        m_auto = new wxCheckBox(box, wxID_ANY, GetMessageText(key_tw_tool_auto), wxDefaultPosition, wxDefaultSize, 0,
                                wxDefaultValidator, wxS("check"));

    auto *sizer = new wxBoxSizer(wxVERTICAL);
    auto *row = new wxStaticBoxSizer(box, wxHORIZONTAL);
    sizer->Add(row, wxSizerFlags().Expand().Border());
    row->Add(label, wxSizerFlags().CentreVertical().Border());
    row->Add(m_name, wxSizerFlags(1).CentreVertical().Border());
    if (m_auto) row->Add(m_auto, wxSizerFlags(1).CentreVertical().Border());
    SetSizer(sizer);
    TransferFromToolRecord();
}

void wxPelgorWorkbenchToolNameOptionsPanel::TransferFromToolRecord()
{
    m_name->SetValue(wxString::FromUTF8(tool_name(m_tool)));
    if (m_auto) m_auto->SetValue(tool_record(m_tool) && tool_record(m_tool)->auto_flag != 0);
}

void wxPelgorWorkbenchToolNameOptionsPanel::TransferToToolRecord()
{
    if (!tool_record(m_tool)) return;
    // a tool without a name has no button text: an emptied field keeps the old name
    wxString name = m_name->GetValue();
    name.Trim(true).Trim(false);
    if (!name.empty()) {
        uint32_t old = tool_record(m_tool)->name;
        uint32_t off = hblk_heap_replace_string(m_tool, old, name.utf8_str().data(), name_spare_bytes);
        if (off) tool_record(m_tool)->name = off;  // the block may have moved
    }
    tool_record(m_tool)->auto_flag = m_auto && m_auto->GetValue() ? 1 : 0;
}
