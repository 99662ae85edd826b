// The text-editor tool's options dialog: the list of known file types, filling the choice
// from the tool's mask and writing the chosen or typed mask back on OK.
#include "gui/tool_windows/wxPelgorTextEditorOptions.h"

#include <algorithm>
#include <cstring>
#include <string>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "engine/runtime/file_kinds.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/message_maps.h"
#include "gui/app_support/tool_window_messages.h"
#include "gui/tool_windows/tool_option_support.h"
#include "gui/tool_windows/wxPelgorWorkbenchToolNameOptionsPanel.h"

// Registers the class with wxWidgets' run-time type system, which makes the object through the
// default constructor. An object made that way has a null tool and an empty type list.
wxIMPLEMENT_DYNAMIC_CLASS(wxPelgorTextEditorOptions, wxDialog);

// The type list is filled before Create, because CreateControls turns it into the choice's entries
// and derives the custom entry's index from its size.
wxPelgorTextEditorOptions::wxPelgorTextEditorOptions(tool_hnd tool, wxWindow *parent) : m_tool(tool)
{
    FillFileTypes();
    Create(parent);
}

bool wxPelgorTextEditorOptions::Create(wxWindow *parent)
{
    // Command events that are not handled here stop at the dialog instead of travelling on to the
    // parent window. The style is set before the window exists, so it holds from the start.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    if (!wxDialog::Create(parent, wxID_ANY, GetMessageText(key_te_title), wxDefaultPosition, wxDefaultSize,
                          wxCAPTION | wxTAB_TRAVERSAL, wxS("dialog")))
        return false;
    CreateControls();
    // CreateControls has to run first, since it installs the sizer used here. The call fits the
    // dialog to its contents and makes that its smallest size.
    GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
    return true;
}

void wxPelgorTextEditorOptions::AddFileType(uint32_t kind, long key)
{
    m_fileTypes.emplace_back(kind, GetMessageText(key));
}

// Row order is entry order in the choice: FillControls and ReadControls use one index for both
// m_fileTypes and the choice. A new row can go anywhere in the table, but the list must not be
// sorted or changed after the choice is built.
void wxPelgorTextEditorOptions::FillFileTypes()
{
    static const struct {
        uint32_t kind;
        long key;
    } rows[] = {{file_type_all_files, key_all_files},
                {36, key_te_csv}, {23, key_te_cmd}, {3, key_te_cin}, {4, key_te_dat}, {31, key_te_ydi},
                {32, key_te_ydo}, {26, key_te_gin}, {9, key_te_ygd}, {50, key_te_log}, {15, key_optim_control},
                {48, key_te_out}, {33, key_te_rep}, {10, key_te_prm}, {16, key_payoff_file}, {18, key_te_lst},
                {17, key_te_ysc}, {5, key_te_tab}, {12, key_te_txt}, {11, key_te_ycd}, {43, key_te_xml}};
    for (const auto &row : rows) AddFileType(row.kind, row.key);
}

// Looked up afresh on each call rather than kept, because the block can move when the tool's name
// is stored. Null without a tool, which both callers handle.
tag_text_editor_settings *wxPelgorTextEditorOptions::Settings() const
{
    return m_tool ? static_cast<tag_text_editor_settings *>(tool_settings(m_tool)) : nullptr;
}

void wxPelgorTextEditorOptions::CreateControls()
{
    m_namePanel = new wxPelgorWorkbenchToolNameOptionsPanel(m_tool, this, false);
    auto *box = new wxStaticBox(this, wxID_ANY, GetMessageText(key_te_group), wxDefaultPosition, wxDefaultSize, 0,
                                wxS("groupBox"));
    auto *typeLabel = new wxStaticText(box, wxID_STATIC, GetMessageText(key_te_file_type));
    wxArrayString entries;
    for (const FileTypeData &type : m_fileTypes) entries.Add(type.GetDescription());
    // The custom entry comes right after the known types, so its index equals their number: with
    // the 21 rows of FillFileTypes it is 21, and entries 0 to 20 index m_fileTypes directly.
    m_customEntry = static_cast<int>(entries.size());
    entries.Add(GetMessageText(key_te_custom));
    m_fileType = new wxChoice(box, wxID_ANY, wxDefaultPosition, wxDefaultSize, entries, 0, wxDefaultValidator,
                              wxS("choice"));
    m_fileType->SetName(GetMessageText(key_te_file_type));
    m_maskLabel = new wxStaticText(box, wxID_STATIC, GetMessageText(key_te_mask));
    m_mask = new wxTextCtrl(box, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                            wxS("text"));
    m_mask->SetName(GetMessageText(key_te_mask));
    make_ok_cancel(this, &m_ok, &m_cancel);

    const wxSizerFlags cell = wxSizerFlags().CentreVertical().Border();
    auto *sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_namePanel, wxSizerFlags().Expand().Border());
    auto *group = new wxStaticBoxSizer(box, wxHORIZONTAL);
    auto *grid = new wxFlexGridSizer(2, 0, 0);
    grid->AddGrowableCol(1);
    grid->Add(typeLabel, cell);
    grid->Add(m_fileType, wxSizerFlags(1).Expand().Border());
    grid->Add(m_maskLabel, cell);
    grid->Add(m_mask, wxSizerFlags(1).Expand().Border());
    group->Add(grid, wxSizerFlags(1).Expand().Border());
    sizer->Add(group, wxSizerFlags().Expand().Border());
    add_ok_cancel_row(sizer, m_ok, m_cancel);
    SetSizer(sizer);

    m_fileType->Bind(wxEVT_CHOICE, &wxPelgorTextEditorOptions::OnControlChanged, this);
    m_ok->Bind(wxEVT_BUTTON, &wxPelgorTextEditorOptions::OnOK, this);
    m_cancel->Bind(wxEVT_BUTTON, &wxPelgorTextEditorOptions::OnCancel, this);
    // Comes last, as it needs every control and m_customEntry in place.
    FillControls();
}

void wxPelgorTextEditorOptions::OnControlChanged(wxCommandEvent &) { EnableControls(); }

void wxPelgorTextEditorOptions::EnableControls()
{
    // The typed mask counts only for the custom entry, so the field is disabled for the others.
    const bool custom = m_fileType->GetSelection() == m_customEntry;
    m_maskLabel->Enable(custom);
    m_mask->Enable(custom);
}

void wxPelgorTextEditorOptions::FillControls()
{
    const tag_text_editor_settings *s = Settings();
    const char *mask = s ? s->file_mask : "";
    // "*.*" has no row in the extension table, so all files show as a custom mask
    const int kind = file_kind_of(mask, -1);
    // Custom stands unless a row matches. The test for kind >= 0 keeps the "not found" value -1
    // from being cast to a large unsigned number and compared. A kind of 12, for example, selects
    // entry 18.
    int entry = m_customEntry;
    for (size_t i = 0; i < m_fileTypes.size(); i++)
        if (kind >= 0 && m_fileTypes[i].GetFileType() == static_cast<uint32_t>(kind)) {
            entry = static_cast<int>(i);
            break;
        }
    m_fileType->SetSelection(entry);
    // Neither SetSelection nor ChangeValue sends an event, so EnableControls is called directly
    // below.
    m_mask->ChangeValue(entry == m_customEntry ? wxString::FromUTF8(mask) : wxString());
    EnableControls();
}

void wxPelgorTextEditorOptions::ReadControls()
{
    tag_text_editor_settings *s = Settings();
    if (!s) return;
    // Used when the choice has no selection.
    wxString mask = wxS("*");
    const int entry = m_fileType->GetSelection();
    if (entry >= 0 && entry < m_customEntry) {
        mask = m_fileTypes[entry].GetFileMask();
    } else if (entry == m_customEntry) {
        mask = m_mask->GetValue();
        mask.Trim(true).Trim(false);
        // A typed "txt" becomes "*.txt" and "*" becomes "*.*", while "*.txt" stays as it is.
        if (!mask.StartsWith(wxS("*."))) mask = wxS("*.") + mask;
    }
    // cut to the field, never inside a character of several bytes
    std::string bytes(mask.utf8_str());
    // One byte is held back for the terminator. If the first dropped byte is a continuation byte
    // (10xxxxxx), the cut moves back to the start of that character: with C3 A9 straddling the
    // limit, both bytes go. A mask that fits skips the loop.
    size_t keep = std::min(bytes.size(), sizeof s->file_mask - 1);
    while (keep > 0 && keep < bytes.size() && (static_cast<unsigned char>(bytes[keep]) & 0xC0) == 0x80) keep--;
    std::memcpy(s->file_mask, bytes.data(), keep);
    s->file_mask[keep] = '\0';
}

void wxPelgorTextEditorOptions::OnOK(wxCommandEvent &)
{
    // the mask first: storing a longer name may move the block
    ReadControls();
    m_namePanel->TransferToToolRecord();
    EndModal(wxID_OK);
}

// Nothing has been written to the option block by this point, so there is nothing to undo.
void wxPelgorTextEditorOptions::OnCancel(wxCommandEvent &) { EndModal(wxID_CANCEL); }

wxPelgorTextEditorOptions::tag_controls wxPelgorTextEditorOptions::Controls() const
{
    // Filled by position, so the order must follow the members of tag_controls.
    return {m_namePanel, m_fileType, m_maskLabel, m_mask, m_ok, m_cancel};
}
