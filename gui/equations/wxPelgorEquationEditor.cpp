// The equation editor frame: its pages, loading a variable, checking and saving it, the
// editor font, and the requests passed on to the page that holds a field.
#include "gui/equations/wxPelgorEquationEditor.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include <wx/aui/auibook.h>
#include <wx/fontdlg.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/wupdlock.h>

#include "engine/edit/edit_block_apply.h"
#include "engine/edit/equation_edit_block.h"
#include "engine/edit/equation_edit_open.h"
#include "engine/model/display_names.h"
#include "engine/model/edit_block.h"
#include "engine/model/kept_syntax_errors.h"
#include "engine/model/node_codes.h"
#include "engine/model/parse_driver.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/hblk.h"
#include "engine/session/session.h"
#include "engine/sketch/function_of.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/message_maps.h"
#include "gui/equations/equation_font.h"
#include "gui/equations/wxPelgorEquationEditor_Documentation.h"
#include "gui/equations/wxPelgorEquationEditor_EquationDefinition.h"
#include "gui/equations/wxPelgorEquationEditor_EquationPanel.h"
#include "gui/equations/wxPelgorEquationEditor_Simulation.h"
#include "gui/equations/wxPelgorEquationEditor_VariableName.h"

namespace {

constexpr int message_target_error_list = 3;
// GetEditorFont reads these bits and ChooseEditorFont writes them, so both must keep the same
// meaning.
constexpr uint8_t style_bold = 0x01, style_italic = 0x02, style_underline = 0x04, style_strike = 0x08;

// A text of a page read through its length and copy pair.
template <typename Length, typename Copy>
std::string read_text(Length length, Copy copy)
{
    // A negative length counts as 0, and one byte is added for the terminator: a text of 5 bytes
    // gets a buffer of 6. The buffer starts zeroed, so a copy that writes nothing gives an empty
    // string.
    size_t size = static_cast<size_t>(std::max(length(), 0)) + 1;
    std::vector<char> buffer(size, 0);
    copy(buffer.data(), size);
    return std::string(buffer.data());
}

// The range fields are read without a length call of their own; CollectSettings passes this fixed
// figure as the length, which gives a buffer of 65 bytes.
constexpr int range_text_bytes = 64;

}  // namespace

wxPelgorEquationEditor::wxPelgorEquationEditor(bool noSimulationPage, wxPelgorEquationPaneHost *topWindow,
                                               wxWindow *parent, const wxPoint &pos, const wxSize &size, long style)
    : m_noSimulationPage(noSimulationPage), m_topWindow(topWindow)
{
    Create(parent, pos, size, style);
}

// The host is still called here, so it must outlive the frame. Nothing is saved at this point: a
// caller that wants to keep the edits has to run SaveBeforeClose first, because the edit block is
// freed with whatever it holds.
wxPelgorEquationEditor::~wxPelgorEquationEditor()
{
    if (m_topWindow && m_topWindow->GetCurrentModel()) m_topWindow->CheckModel(true, false);
    edit_block_free(&m_editBlock);
}

bool wxPelgorEquationEditor::Create(wxWindow *parent, const wxPoint &pos, const wxSize &size, long style)
{
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    wxWindow::Create(parent, wxID_ANY, pos, size, style, wxS("panel"));
    CreateControls();
    if (GetSizer()) GetSizer()->SetSizeHints(this);
    return true;
}

// The panels receive this frame while it is still being built: when the name panel is constructed,
// the notebook and the pages are still null. The calls the frame forwards to its pages work only
// once this method is done.
void wxPelgorEquationEditor::CreateControls()
{
    auto *sizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(sizer);
    m_variableNamePanel = new wxPelgorEquationEditor_VariableName(m_topWindow, this, this);
    sizer->Add(m_variableNamePanel, 0, wxEXPAND | wxALL, 0);
    m_notebook = new wxAuiNotebook(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                   wxAUI_NB_TOP | wxAUI_NB_TAB_SPLIT | wxAUI_NB_TAB_MOVE | wxAUI_NB_SCROLL_BUTTONS);
    sizer->Add(m_notebook, 1, wxEXPAND | wxALL, 0);
    m_equationPanel = new wxPelgorEquationEditor_EquationPanel(m_topWindow, this, m_notebook);
    m_notebook->AddPage(m_equationPanel, GetMessageText(key_eqed_equations_page), false);
    m_documentationPanel = new wxPelgorEquationEditor_Documentation(m_topWindow, this, m_notebook);
    m_notebook->AddPage(m_documentationPanel, GetMessageText(key_eqed_documentation_page), false);
    // The simulation page is optional, so code that uses m_simulationPanel has to test it for
    // null.
    if (!m_noSimulationPage) {
        m_simulationPanel = new wxPelgorEquationEditor_Simulation(m_topWindow, this, m_notebook);
        m_notebook->AddPage(m_simulationPanel, GetMessageText(key_eqed_simulation_page), false);
    }
    Bind(wxEVT_CHAR_HOOK, &wxPelgorEquationEditor::OnCharHook, this);
    // the pages block the events of their controls from going further up: Escape typed in
    // the name and units row or on the other pages is taken where they block it
    for (wxWindow *page : {static_cast<wxWindow *>(m_variableNamePanel), static_cast<wxWindow *>(m_documentationPanel),
                           static_cast<wxWindow *>(m_simulationPanel)})
        if (page) page->Bind(wxEVT_CHAR_HOOK, &wxPelgorEquationEditor::OnCharHook, this);
}

model_hnd wxPelgorEquationEditor::GetCurrentModel() const
{
    return m_topWindow ? m_topWindow->GetCurrentModel() : nullptr;
}

void wxPelgorEquationEditor::OnCharHook(wxKeyEvent &event)
{
    // only Escape is the frame's: every other key goes on to the control with the focus
    if (event.GetKeyCode() == WXK_ESCAPE) {
        if (m_topWindow) m_topWindow->RequestEquationEditorClose();
        return;
    }
    event.Skip();
}

// Returns 4 when the variable is open and 16 when nothing was opened: it is open already, unknown,
// not editable, or its edit block cannot be built. ReloadVariable relies on the 4.
int wxPelgorEquationEditor::OpenVariable(uint32_t symbol, uint32_t sketchObjectIndex)
{
    // Asking for the open variable again leaves its pages and unsaved edits as they are.
    // ReloadVariable sets m_symbol to 0 first to get past this test.
    if (symbol != 0 && symbol == m_symbol) return 16;
    // The old variable has to be saved while the block and the pages still hold its texts; both
    // are refilled below.
    if (m_symbol) SaveEquationToModel();

    model_hnd model = GetCurrentModel();
    const tag_sym_entry *entry = sym_entry(model, symbol);
    if (!entry) return 16;
    if (!variable_is_editable(model, symbol)) {
        wxString name = wxString::FromUTF8(symbol_display_name(model, symbol, 1));
        wxMessageBox(wxString::Format(GetMessageText(key_eqed_cannot_edit), name), GetMessageText(key_caption),
                     wxOK | wxCENTRE, this);
        // The old variable stays open after a refusal, so the sketch selection is put back on its
        // object. UINT32_MAX stands for no sketch object.
        if (m_sketchObjectIndex != UINT32_MAX && m_topWindow)
            m_topWindow->SelectSketchObject(static_cast<int>(m_sketchObjectIndex), m_symbol);
        return 16;
    }

    wxWindowUpdateLocker freeze(this);
    // Filling the controls must not count as a user change, so the flag covers the whole load and
    // has to be cleared on the failure path too.
    m_populating = true;
    m_symbol = symbol;
    m_sketchObjectIndex = sketchObjectIndex;
    if (!build_edit_block(model, 0, symbol, 0, &m_editBlock)) {
        // With no symbol set, SaveEquationToModel and SaveBeforeClose find nothing to save, so the
        // block that failed to build is not applied to the model.
        m_symbol = 0;
        m_populating = false;
        return 16;
    }
    // A variable opened while the navigating flag is set is not added to the history again.
    if (m_topWindow && !m_variableNamePanel->GetNavigatingFlag()) m_topWindow->AddToEquationHistory(symbol);
    m_variableNamePanel->PopulateUnits();
    m_equationPanel->Populate();
    m_documentationPanel->Populate();
    // Takes the type from the equation pages, so it has to follow the Populate call that creates
    // them.
    UpdateSimulationPage();
    if (!m_equationPanel->FocusFirstEquation()) m_variableNamePanel->SetFocusToName();
    m_populating = false;
    // text of the model file that did not parse opens with its error shown where it stands;
    // an equation the sketch put aside, when it changed the variable's causes, says so
    if (kept_syntax_error_of(model, symbol, nullptr)) ShowErrorInText();
    else if (equation_to_review(model, symbol)) ShowReviewNote();
    Refresh();
    return 4;
}

// The error place is not stored with the opened text; it is found by checking the equation again.
// The check shows the message and leaves the equation's index and the position in the block's
// head, which then place the caret.
void wxPelgorEquationEditor::ShowErrorInText()
{
    if (CheckEquation(-1) < first_parse_error) return;
    // The block and its head are fetched after the check, since the check works on the same block
    // and an older pointer might no longer be valid.
    tag_hblk_head **block = GetEditBlock();
    const tag_seq_head *head = seq_head(block);
    // The sign is tested before the cast, because -1, an error in the units part, would turn into
    // a huge unsigned index. In that case the message stays on the first page and no caret is
    // moved.
    if (!head || head->error_equation < 0 || static_cast<uint32_t>(head->error_equation) >= head->neq) return;
    wxPelgorEquationEditor_EquationDefinition *page = m_equationPanel->GetPage(static_cast<size_t>(head->error_equation));
    if (!page) return;
    // The position counts within the text stored in the block, so that text goes along with it.
    page->PutCaretAt(wxString::FromUTF8(seq_equation_text(block, static_cast<uint32_t>(head->error_equation))),
                     static_cast<long>(head->error_position));
}

void wxPelgorEquationEditor::ShowReviewNote()
{
    wxPelgorEquationEditor_EquationDefinition *page = m_equationPanel->GetPage(0);
    if (!page) return;
    wxString name = wxString::FromUTF8(symbol_display_name(GetCurrentModel(), m_symbol, 1));
    page->ShowNote(wxString::Format(GetMessageText(key_equation_to_review), name));
}

bool wxPelgorEquationEditor::ReloadVariable()
{
    // the block belongs to the model as it was: its edits are not saved into the restored one
    edit_block_free(&m_editBlock);
    uint32_t symbol = m_symbol;
    // Without this, OpenVariable would either return at once for the same symbol or try to save
    // the block just freed. It also means that a false result leaves the frame with no open
    // variable.
    m_symbol = 0;
    model_hnd model = GetCurrentModel();
    if (!symbol || !sym_entry(model, symbol) || !variable_is_editable(model, symbol)) return false;
    return OpenVariable(symbol, m_sketchObjectIndex) == 4;
}

// True means the frame may close. With keepRefused, an equation the parser refuses holds it open;
// without it, the frame closes although the error was reported.
bool wxPelgorEquationEditor::SaveBeforeClose(bool keepRefused)
{
    if (!m_symbol || !GetEditBlock()) return true;
    // During a run SaveEquationToModel shows the message and returns 0, so closing is refused and
    // the edits stay in the frame.
    if (m_topWindow && m_topWindow->IsRunInProgress()) return SaveEquationToModel() != 0;
    int code = 0;
    if (!SaveEditBlockToModel(true, &code)) return false;
    return !keepRefused || code < first_parse_error;
}

// Sets one change flag in the head of the edit block and does nothing when no block is open. For
// units, value 1 tells StoreUnits that the typed text has yet to be copied into the block.
void wxPelgorEquationEditor::MarkModified(int kind, int value)
{
    tag_seq_head *head = seq_head(GetEditBlock());
    if (!head) return;
    auto v = static_cast<uint8_t>(value);
    switch (kind) {
    case 0: head->group_changed = v; break;
    case 1: head->header_changed = v; break;
    case 2: head->text_changed = v; break;
    case 3: head->units_changed = v; break;
    default: wxFAIL_MSG(wxS("wxPelgorEquationEditor.cpp: MarkModified with an unknown kind")); break;
    }
}

// Returns the parser's code. Having no open variable or a run in progress also gives
// first_parse_error, so callers that only compare with that limit treat both as a failure,
// although no error bar is shown for them.
int wxPelgorEquationEditor::CheckEquation(int keepPage)
{
    model_hnd model = GetCurrentModel();
    if (!model || !m_symbol) return first_parse_error;
    if (m_topWindow && m_topWindow->IsRunInProgress()) {
        wxMessageBox(GetMessageText(key_run_in_progress), GetMessageText(key_caption), wxOK | wxCENTRE, this);
        return first_parse_error;
    }
    // The check reads the edit block, not the controls, so the typed equations and units must be
    // stored there first.
    m_equationPanel->StoreEquations();
    StoreUnits();
    int code = check_edit_block(model, &m_editBlock);
    if (code >= first_parse_error)
        ShowCheckError(wxString::FromUTF8(code_text_1000(code)), code);
    else
        ClearCheckErrors(keepPage);
    return code;
}

// A result of 0 means no save was attempted. A result of 1 does not mean the equation was
// accepted; SaveBeforeClose asks SaveEditBlockToModel for the code to learn that.
int wxPelgorEquationEditor::SaveEquationToModel()
{
    if (!m_symbol || !GetEditBlock()) return 0;
    if (m_topWindow && m_topWindow->IsRunInProgress()) {
        wxMessageBox(GetMessageText(key_run_in_progress), GetMessageText(key_caption), wxOK | wxCENTRE, this);
        return 0;
    }
    return SaveEditBlockToModel(true);
}

void wxPelgorEquationEditor::StoreUnits()
{
    tag_hblk_head **block = GetEditBlock();
    tag_seq_head *head = seq_head(block);
    // Bit 0 says the typed units are newer than the block. After storing, the flag becomes 2:
    // still marked as changed, but with bit 0 clear, so a second call copies nothing.
    if (!head || !(head->units_changed & 1)) return;
    std::string units = read_text([this] { return GetUnitsLength(); },
                                  [this](char *b, size_t n) { return CopyUnits(b, n); });
    uint32_t off = hblk_add_string(block, units.c_str());
    // Adding a string can move the block, so the head is fetched again before it is written to.
    head = seq_head(block);
    // Offset 0 means the text could not be added. The old units and the flag then stay, and the
    // next call tries again.
    if (off) {
        head->units = off;
        head->units_changed = 2;
    }
}

// Collects the pages' texts and settings, applies them to the model and shows the outcome. The
// result is 0 only when there is no model; the parser's verdict goes out through saveCode.
int wxPelgorEquationEditor::SaveEditBlockToModel(bool storePages, int *saveCode)
{
    model_hnd model = GetCurrentModel();
    if (!model) return 0;
    if (storePages) m_equationPanel->StoreEquations();
    StoreUnits();
    tag_edited_settings settings;
    CollectSettings(&settings);

    // what the save reports (a change of causes, a parse error) goes to the error list
    bool changed = false;
    int code;
    {
        // The message target holds only inside these braces, so what follows the save reports in
        // the usual way again.
        session_message_scope to_list{message_target_error_list};
        code = apply_edit_block(model, &m_editBlock, 2, settings, &changed);
    }
    if (saveCode) *saveCode = code;

    if (code >= first_parse_error)
        ShowCheckError(wxString::FromUTF8(code_text_1000(code)), code);
    else
        ClearCheckErrors(-1);
    // The undo point depends on whether the model changed, not on the code, so saving an unaltered
    // equation adds no step. It is set after the change and before the host refreshes.
    if (changed && m_topWindow) {
        m_topWindow->URPoint(wxS("Edit equation"), 1, -1);
        m_topWindow->AfterEquationSaved();
    }
    return 1;
}

// Each has_ flag is set along with the values it covers, so the save can tell a field left empty
// by the user from a page that does not exist.
void wxPelgorEquationEditor::CollectSettings(tag_edited_settings *settings) const
{
    settings->has_comment = m_documentationPanel != nullptr;
    if (m_documentationPanel) {
        settings->comment = read_text([this] { return GetCommentLength(); },
                                      [this](char *b, size_t n) { return CopyComment(b, n); });
        settings->supplementary = GetDocumentationFlag();
        settings->has_group = true;
        settings->group = std::string(m_documentationPanel->GetGroup().utf8_str());
    }
    if (m_simulationPanel) {
        // Gives read_text a fixed length, because the three range fields only offer a copy call.
        auto range = [] { return range_text_bytes; };
        settings->has_range = true;
        settings->range_min = read_text(range, [this](char *b, size_t n) { return CopyRangeMin(b, n); });
        settings->range_max = read_text(range, [this](char *b, size_t n) { return CopyRangeMax(b, n); });
        settings->range_step = read_text(range, [this](char *b, size_t n) { return CopyRangeIncrement(b, n); });
    }
    // These settings are read from the first equation page alone, and has_plausor takes over that
    // page's answer on whether it has any.
    if (wxPelgorEquationEditor_EquationDefinition *first = m_equationPanel->GetPage(0))
        settings->has_plausor = first->GetPlausorSettings(&settings->plausor_first, &settings->plausor_second);
}

// Either mark is enough: the symbol's type or its sketch byte may say LOOKUP. A missing model or
// an unknown symbol counts as no lookup.
bool wxPelgorEquationEditor::IsEquationALookup(model_hnd model, uint32_t symbol) const
{
    if (!model) return false;
    const tag_sym_entry *e = sym_entry(model, symbol);
    if (!e) return false;
    return e->type == LOOKUP || e->sketch_byte == LOOKUP;
}

// Codes below the error limit are ignored. An error_equation of 2 goes to page 2, while 0, -1 or a
// missing block leads to page 0, so the message always has a page to aim at.
void wxPelgorEquationEditor::ShowCheckError(const wxString &message, int code)
{
    if (code < first_parse_error) return;
    const tag_seq_head *head = seq_head(GetEditBlock());
    // an error in the units part (-1) is shown on the first page
    int page = head && head->error_equation > 0 ? head->error_equation : 0;
    m_equationPanel->ShowCheckError(page, message, code);
}

void wxPelgorEquationEditor::ClearCheckErrors(int page) { m_equationPanel->ClearCheckErrors(page); }

bool wxPelgorEquationEditor::DoesATextControlHaveFocus() const
{
    return m_variableNamePanel->DoesATextControlHaveFocus() || m_equationPanel->DoesATextControlHaveFocus() ||
           m_documentationPanel->DoesATextControlHaveFocus() ||
           (m_simulationPanel && m_simulationPanel->DoesATextControlHaveFocus());
}

// Adds to the caller's set without clearing it first.
void wxPelgorEquationEditor::CollectTextWindows(std::set<wxWindow *> &windows) const
{
    m_equationPanel->CollectTextWindows(windows);
    m_variableNamePanel->AddTextControls(windows);
    m_documentationPanel->AddTextControls(windows);
    if (m_simulationPanel) m_simulationPanel->AddTextControls(windows);
}

wxFont wxPelgorEquationEditor::GetEditorFont()
{
    const yfont &f = equation_font();
    // A stored size of 0 or less falls back to 12 points. The fixed-width family guides the choice
    // when the stored face is not installed.
    wxFont font(wxFontInfo(f.size > 0 ? f.size : 12)
                    .Family(wxFONTFAMILY_TELETYPE)
                    .FaceName(wxString::FromUTF8(f.face))
                    .Bold((f.style & style_bold) != 0)
                    .Italic((f.style & style_italic) != 0)
                    .Underlined((f.style & style_underline) != 0)
                    .Strikethrough((f.style & style_strike) != 0));
    return font;
}

// The colour is one number with red in the lowest byte, then green, then blue: 0x0000FF is pure
// red. ChooseEditorFont packs it in the same order.
wxColour wxPelgorEquationEditor::GetEditorColour()
{
    uint32_t c = static_cast<uint32_t>(equation_font().colour);
    return wxColour(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF, 255);
}

void wxPelgorEquationEditor::ApplyEditorFont(wxWindow *window)
{
    if (!window) return;
    window->SetFont(GetEditorFont());
    window->SetForegroundColour(GetEditorColour());
}

// The choice is written into the shared equation font, which GetEditorFont reads back whenever a
// window is styled. Cancelling returns before anything is written.
void wxPelgorEquationEditor::ChooseEditorFont()
{
    wxFontData data;
    data.SetInitialFont(GetEditorFont());
    data.SetColour(GetEditorColour());
    wxFontDialog dialog(this, data);
    dialog.CentreOnParent(wxBOTH);
    if (dialog.ShowModal() != wxID_OK) return;
    const wxFontData &chosen = dialog.GetFontData();
    wxFont font = chosen.GetChosenFont();
    yfont &f = equation_font();
    // The buffer is kept in a variable because its bytes must stay alive until they are copied.
    wxScopedCharBuffer face = font.GetFaceName().utf8_str();
    std::strncpy(f.face, face.data(), sizeof f.face - 1);
    // strncpy adds no terminator when the name fills the space, so the last byte is set by hand; a
    // longer name is cut.
    f.face[sizeof f.face - 1] = 0;
    f.size = static_cast<decltype(f.size)>(font.GetPointSize());
    // Weights from bold upwards are all stored as bold, so a heavier face comes back as plain
    // bold. Only the italic style sets its bit; a slanted font is stored as upright.
    f.style = static_cast<decltype(f.style)>((font.GetWeight() >= wxFONTWEIGHT_BOLD ? style_bold : 0) |
                                             (font.GetStyle() == wxFONTSTYLE_ITALIC ? style_italic : 0) |
                                             (font.GetUnderlined() ? style_underline : 0) |
                                             (font.GetStrikethrough() ? style_strike : 0));
    wxColour colour = chosen.GetColour();
    // For red 10, green 20 and blue 30 this gives 10 + 5120 + 1966080 = 1971210.
    f.colour = static_cast<decltype(f.colour)>(colour.Red() | (colour.Green() << 8) | (colour.Blue() << 16));
    // The stored font alone changes no existing control; these two panels have to be restyled
    // explicitly.
    m_variableNamePanel->ApplyEditorFont();
    m_equationPanel->ApplyEditorFont();
}

void wxPelgorEquationEditor::SetVariableName(const char *name) { m_variableNamePanel->SetVariableName(name); }
wxString wxPelgorEquationEditor::GetVariableName() const { return m_variableNamePanel->GetVariableName(); }
int wxPelgorEquationEditor::GetVariableNameLength() const { return m_variableNamePanel->GetVariableNameLength(); }
int wxPelgorEquationEditor::CopyVariableName(char *buffer, size_t size) const
{
    return m_variableNamePanel->CopyVariableName(buffer, size);
}
wxString wxPelgorEquationEditor::GetUnits() const { return m_variableNamePanel->GetUnits(); }
int wxPelgorEquationEditor::GetUnitsLength() const { return m_variableNamePanel->GetUnitsLength(); }
int wxPelgorEquationEditor::CopyUnits(char *buffer, size_t size) const
{
    return m_variableNamePanel->CopyUnits(buffer, size);
}
wxString wxPelgorEquationEditor::GetComment() const { return m_documentationPanel->GetComment(); }
int wxPelgorEquationEditor::GetCommentLength() const { return m_documentationPanel->GetCommentLength(); }
int wxPelgorEquationEditor::CopyComment(char *buffer, size_t size) const
{
    return m_documentationPanel->CopyComment(buffer, size);
}
bool wxPelgorEquationEditor::GetDocumentationFlag() const { return m_documentationPanel->GetDocumentationFlag(); }

int wxPelgorEquationEditor::CopyRangeMin(char *buffer, size_t size) const
{
    // Without a simulation page the buffer gets an empty text and the result is 0, so it must have
    // room for at least one byte. The other two range copies work the same way.
    return m_simulationPanel ? m_simulationPanel->CopyRangeMin(buffer, size) : (*buffer = 0);
}
int wxPelgorEquationEditor::CopyRangeMax(char *buffer, size_t size) const
{
    return m_simulationPanel ? m_simulationPanel->CopyRangeMax(buffer, size) : (*buffer = 0);
}
int wxPelgorEquationEditor::CopyRangeIncrement(char *buffer, size_t size) const
{
    return m_simulationPanel ? m_simulationPanel->CopyRangeIncrement(buffer, size) : (*buffer = 0);
}
void wxPelgorEquationEditor::SetIncrementEnabled(bool enable)
{
    if (m_simulationPanel) m_simulationPanel->SetIncrementEnabled(enable);
}
// With every equation a constant the page gets the constant subtype; as soon as one is not, it
// gets the subtype of the first equation instead. Before the first equation page exists the call
// does nothing.
void wxPelgorEquationEditor::UpdateSimulationPage()
{
    if (!m_simulationPanel || !m_equationPanel->GetPage(0)) return;
    // a constant's range rows apply only when every equation is a constant
    m_simulationPanel->SetEquationType(m_equationPanel->AreAllEquationsConstants()
                                           ? static_cast<int>(eq_subtype_constant)
                                           : m_equationPanel->GetPage(0)->GetSubTypeCode());
}
// The first argument is ignored: the code goes straight to the simulation page, and nothing
// happens when that page was left out.
void wxPelgorEquationEditor::SetEQSubTypeCode(int, int code)
{
    if (m_simulationPanel) m_simulationPanel->SetEquationType(code);
}
