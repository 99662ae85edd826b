// The simulation control dialog: its page book, its button row and the checks before the
// main window's launchers.
#include "gui/experiments/wxPelgorSimControl_Dialog.h"

#include <string>

#include <wx/button.h>
#include <wx/imaglist.h>
#include <wx/listbook.h>
#include <wx/listctrl.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>

#include "engine/files/settings_section.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/gui_text.h"
#include "gui/app_support/resource_archive.h"
#include "gui/app_support/resource_loaders.h"
#include "gui/app_support/sim_control_game_messages.h"
#include "gui/app_support/optimization_messages.h"
#include "gui/experiments/sim_control_host.h"
#include "gui/experiments/wxPelgorConstantChangeDialog.h"
#include "gui/experiments/wxPelgorSimControlDialog_BasedOn.h"
#include "gui/experiments/wxPelgorSimControlDialog_DATAFiles.h"
#include "gui/experiments/wxPelgorSimControlDialog_IntegrationTechique.h"
#include "gui/experiments/wxPelgorSimControlDialog_Kalman.h"
#include "gui/experiments/wxPelgorSimControlDialog_Optimize.h"
#include "gui/experiments/wxPelgorSimControlDialog_PrePost.h"
#include "gui/experiments/wxPelgorSimControlDialog_RunInfo.h"
#include "gui/experiments/wxPelgorSimControlDialog_Sensitivity.h"
#include "gui/app_support/run_mode.h"

namespace {
// Builds the dialog window with its page book and button row, then turns button clicks into calls
// on the host. The pages live in m_pages and their places in the book in m_pageIndex, both indexed
// by slot; AddSlotPage keeps the two in step. A launcher keeps a fixed order: CanProceed may
// refuse, ApplySettings stores the pages, PageReady may stop a sensitivity or optimization run,
// and the host is called last because that call can end the dialog's life.
constexpr int button_icon_size = 16;
constexpr int undo_kind_model = 1;
constexpr int undo_flags_all = -1;

// A file's place here is its image number in the book, so a new icon needs its enumerator at the
// same place. The assertion below compares only the counts and does not notice two swapped
// entries.
const char *const icon_files[] = {
    "runinfo.svg",        "constants.svg",         "integral-mathematical-sign.svg", "basedon.svg",
    "sensitivity_run.svg", "tornado-chart-play.svg", "mountain-range-run.svg",         "play_opt_mcmc.svg",
    "database.svg",       "script.svg",            "kalman_graph.svg",               "replay.svg",
};
static_assert(sizeof icon_files / sizeof icon_files[0] == n_sim_control_icons);  // keep in step with sim_control_icon
}  // namespace

wxPelgorSimControl_Dialog::wxPelgorSimControl_Dialog(wxPelgorSimControlHost *host, wxWindow *parent,
                                                     const wxString &title, wxWindowID id, const wxPoint &pos,
                                                     const wxSize &size, long style)
    : m_host(host)
{
    // -1 marks a slot with no page in the book. The array has no initializer of its own, and
    // AddSlotPage already reads it during CreateControls, so this comes first.
    for (int &index : m_pageIndex) index = -1;
    m_minimised = false;
    m_fullSizeSaved = false;
    // The base is default constructed, so the window exists only from here on. The controls need
    // it as their parent.
    wxDialog::Create(parent, id, title, pos, size, style, wxS("dialog"));
    CreateControls();
    GetSizer()->SetSizeHints(this);
    wxSize shown = size;
    // SetSizeHints has just made the sizer's minimum the dialog's minimum. Each dimension grows to
    // it separately: a request of 600 x 550 with a minimum of 700 x 500 becomes 700 x 550.
    shown.IncTo(GetMinSize());
    SetSize(shown);
    Layout();
    Centre(wxBOTH);
}

wxPelgorSimControl_Dialog::~wxPelgorSimControl_Dialog()
{
    // the book holds the list without owning it
    delete m_imageList;
}

// The order matters: the button sizer must exist before AddButton fills it, and the image list
// must be in the book before the pages name their icons.
void wxPelgorSimControl_Dialog::CreateControls()
{
    auto *top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    m_book = new wxListbook(this, wxID_ANY, wxDefaultPosition, FromDIP(wxSize(450, 420)), wxLB_LEFT | wxBORDER_THEME);
    // The base class hides this window when it folds the dialog, so the whole book goes and the
    // button row stays.
    m_panel = m_book;
    // An image list holds pictures of one size, so the size is scaled for the display once and
    // used for the list and for each bitmap.
    int size = FromDIP(sketch_icon_size());
    m_imageList = new wxImageList(size, size, true, 1);
    for (const char *file : icon_files) m_imageList->Add(LoadToolBitmap(wxString::FromUTF8(file), size, size));
    m_book->SetImageList(m_imageList);
    top->Add(m_book, 1, wxEXPAND | wxALL, 5);

    m_buttonSizer = new wxBoxSizer(wxHORIZONTAL);
    top->Add(m_buttonSizer, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    AddButton(key_simulate_tool, "play_simulate_modded.svg", &wxPelgorSimControl_Dialog::OnSimulate);
    // A read-only view gets no such button at all, while a launch that is not built keeps its
    // button, greyed out.
    if (!m_host->IsReadOnlyView()) {
        wxButton *drevlin = AddButton(key_drevlin_tool, "play_drevlin_modded.svg", &wxPelgorSimControl_Dialog::OnDrevlin);
        drevlin->Enable(m_host->IsLaunchBuilt(sim_run_drevlin));
    }
    wxButton *plausor = AddButton(key_plausor_tool, "play_plausor.svg", &wxPelgorSimControl_Dialog::OnPlausor);
    plausor->Enable(m_host->IsLaunchBuilt(sim_run_plausor));
    wxButton *game = AddButton(key_sim_control_game, "play_game.svg", &wxPelgorSimControl_Dialog::OnGame);
    game->Enable(m_host->IsLaunchBuilt(sim_run_game));
    AddButton(key_sens_button, "sens.svg", &wxPelgorSimControl_Dialog::OnSensitivity);
    wxButton *optimize = AddButton(key_optimize_button, "play_opt_mcmc.svg", &wxPelgorSimControl_Dialog::OnOptimize);
    optimize->Enable(m_host->IsLaunchBuilt(sim_run_optimize));
    AddButton(key_constants_button, "constants.svg", &wxPelgorSimControl_Dialog::OnConstants);
    AddButton(key_sim_save, "diskettecolor.svg", &wxPelgorSimControl_Dialog::OnSave);
    m_closeButton = AddButton(key_delete_cancel, "close.svg", &wxPelgorSimControl_Dialog::OnCloseButton);
    // Comes after the other buttons because it appends itself to the end of the row.
    AddToggleButton();

    CreatePages();
    // the book is as large as its largest page needs, not only its initial size
    m_book->SetMinSize(wxDefaultSize);
    // The icon list is arranged again now that it holds all the page labels.
    if (wxListView *list = m_book->GetListView()) list->Arrange();
    m_book->Layout();
    // The handler does not skip the event, so wxDialog's own close handling, which acts as a
    // Cancel, does not run.
    Bind(wxEVT_CLOSE_WINDOW, &wxPelgorSimControl_Dialog::OnCloseWindow, this);
}

// Buttons stand from left to right in the order of the calls. The caller uses the returned pointer
// to enable or disable the button; the dialog owns it as its parent.
wxButton *wxPelgorSimControl_Dialog::AddButton(long label, const char *icon,
                                               void (wxPelgorSimControl_Dialog::*handler)(wxCommandEvent &))
{
    auto *button = new wxButton(this, wxID_ANY, GetMessageText(label), wxDefaultPosition, wxDefaultSize, 0,
                                wxDefaultValidator, wxS("button"));
    button->SetBitmap(LoadToolBitmap(wxString::FromUTF8(icon), button_icon_size, button_icon_size), wxLEFT);
    m_buttonSizer->Add(button, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    button->Bind(wxEVT_BUTTON, handler, this);
    return button;
}

// The book is the parent of each page and destroys it; m_pages only points to them. The pages are
// not made in slot order, which AddSlotPage evens out.
void wxPelgorSimControl_Dialog::CreatePages()
{
    const wxSize page_size = FromDIP(wxSize(400, 300));
    AddSlotPage(slot_run_info, new wxPelgorSimControlDialog_RunInfo(m_host, m_book, wxID_ANY, wxDefaultPosition, page_size),
                key_run_info, icon_run_info);
    AddSlotPage(slot_integration,
                new wxPelgorSimControlDialog_IntegrationTechique(m_host->GetCurrentModel(), m_book, wxID_ANY,
                                                                 wxDefaultPosition, page_size),
                key_integration, icon_integration);
    AddSlotPage(slot_sensitivity, new wxPelgorSimControlDialog_Sensitivity(m_host, m_book, wxID_ANY, wxString(),
                                                                           wxDefaultPosition, page_size),
                key_sens_page_name, icon_sensitivity);
    AddSlotPage(slot_based_on, new wxPelgorSimControlDialog_BasedOn(m_host, m_book, wxID_ANY, wxDefaultPosition, page_size),
                key_based_on, icon_based_on);
    AddSlotPage(slot_pre_post, new wxPelgorSimControlDialog_PrePost(m_host, m_book, wxID_ANY, wxDefaultPosition, page_size),
                key_scripts, icon_scripts);
    AddSlotPage(slot_data_files,
                new wxPelgorSimControlDialog_DATAFiles(m_host, m_book, wxID_ANY, wxDefaultPosition, page_size),
                key_data_files, icon_data_files);
    // of the two optimisation pages only the first, which the Optimize button runs; the
    // second optimisation comes only when the engine asks for it after a run
    AddSlotPage(slot_optimize,
                new wxPelgorSimControlDialog_Optimize(m_host, this, m_book, 0, wxID_ANY, wxDefaultPosition, page_size),
                key_optimization, icon_optimize);
    AddSlotPage(slot_kalman,
                new wxPelgorSimControlDialog_Kalman(m_host, this, m_book, wxID_ANY, wxDefaultPosition, page_size),
                key_kalman, icon_kalman);
}

// The page must be a child of the book and its slot still empty, since nothing here takes an
// earlier page out.
void wxPelgorSimControl_Dialog::AddSlotPage(sim_control_slot slot, wxPelgorSimControlPage *page, long label,
                                            sim_control_icon icon)
{
    m_pages[slot] = page;
    // the book shows the pages in slot order, whatever order they come in
    int position = 0;
    // Counts the filled slots before this one. Sensitivity, slot 4, arrives when only slots 0 and
    // 1 are filled and goes to position 2.
    for (int s = 0; s < slot; s++)
        if (m_pageIndex[s] >= 0) position++;
    m_book->InsertPage(position, page, GetMessageText(label), false, icon);
    // Pages at or behind the new one have moved by one. When slot 2 then comes in at position 2,
    // sensitivity moves to 3, and slot 3 pushes it on to 4. Without this PageReady would turn to
    // the wrong page.
    for (int s = 0; s < n_sim_control_slots; s++)
        if (s != slot && m_pageIndex[s] >= position) m_pageIndex[s]++;
    m_pageIndex[slot] = position;
}

// The cast is unchecked and relies on slot_run_info holding no other page type. An empty slot
// gives null, which the callers test for.
wxPelgorSimControlDialog_RunInfo *wxPelgorSimControl_Dialog::GetRunInfoPage() const
{
    return static_cast<wxPelgorSimControlDialog_RunInfo *>(m_pages[slot_run_info]);
}

bool wxPelgorSimControl_Dialog::CanProceed(bool runName)
{
    // The lock is tested before the run name, so a locked dialog does not start the host's name
    // preparation.
    if (m_locked) {
        wxMessageBox(GetMessageText(key_sim_locked), GetMessageText(key_caption), wxOK | wxICON_INFORMATION | wxCENTRE,
                     this);
        return false;
    }
    if (runName) return m_host->PrepareRunName(true);
    return true;
}

void wxPelgorSimControl_Dialog::ApplySettings(bool alsoUnchanged)
{
    model_hnd model = m_host->GetCurrentModel();
    // A copy of the settings as text, taken before the pages write. Comparing it afterwards finds
    // a change from any page without the pages having to report one.
    const std::string before = model_settings_text(model);
    // OnDismiss takes an event like a button handler; this one carries nothing.
    wxCommandEvent blank;
    for (wxPelgorSimControlPage *page : m_pages)
        if (page) page->OnDismiss(blank);
    // The undo point comes after the pages have stored their values. With alsoUnchanged the second
    // text is not even built.
    if (alsoUnchanged || model_settings_text(model) != before)
        m_host->URPoint(GetMessageText(key_sim_settings_undo), undo_kind_model, undo_flags_all);
}

void wxPelgorSimControl_Dialog::UpdateRunNameFromBox(wxTextCtrl *box)
{
    if (wxPelgorSimControlDialog_RunInfo *page = GetRunInfoPage()) page->SetRunNameQuietly(box);
}

void wxPelgorSimControl_Dialog::SetRunComment(const wxString &text)
{
    if (wxPelgorSimControlDialog_RunInfo *page = GetRunInfoPage()) page->SetRunComment(text);
}

void wxPelgorSimControl_Dialog::SetSharedOptionCheckBox(bool value)
{
    // slot_optimize_2 is empty after CreatePages, so the test for a page is needed here.
    for (sim_control_slot slot : {slot_optimize, slot_kalman, slot_optimize_2})
        if (m_pages[slot]) m_pages[slot]->SetSharedOption(value);
}

// Every launcher destroys this dialog: the handlers touch nothing of it afterwards.

void wxPelgorSimControl_Dialog::OnSimulate(wxCommandEvent &)
{
    // A refusal ends the click before any page has stored its controls.
    if (!CanProceed(true)) return;
    ApplySettings();
    m_host->OnSimControlSimulate();
}

void wxPelgorSimControl_Dialog::OnDrevlin(wxCommandEvent &)
{
    if (!CanProceed(true)) return;
    ApplySettings();
    // Guards calls that do not come from the button, which a read-only view does not have. The
    // page settings are already stored by then.
    if (m_host->IsReadOnlyView()) {
        wxMessageBox(GetMessageText(key_drevlin_read_only), GetMessageText(key_caption),
                     wxOK | wxICON_INFORMATION | wxCENTRE, this);
        return;
    }
    m_host->OnSimControlDrevlin();
}

void wxPelgorSimControl_Dialog::OnPlausor(wxCommandEvent &)
{
    if (!CanProceed(true)) return;
    ApplySettings();
    m_host->OnSimControlPlausor();
}

void wxPelgorSimControl_Dialog::OnGame(wxCommandEvent &)
{
    if (!CanProceed(true)) return;
    ApplySettings();
    m_host->OnSimControlGame();
}

void wxPelgorSimControl_Dialog::OnConstants(wxCommandEvent &)
{
    // No run starts here, so no run name is prepared.
    if (!CanProceed(false)) return;
    wxPelgorConstantChangeDialog dialog(wxPelgorConstantChangeDialog::mode_change_list, wxString(), m_host, this);
    // Any other result drops the entered values. The accepted ones go to the host only, and the
    // model's settings are not written here.
    if (dialog.ShowModal() != wxPelgorConstantChangeDialog::accepted) return;
    for (const auto &[slot, change] : dialog.GetChangeList()) {
        const long long key = slot;
        m_host->SetPendingConstantValue(key, change.value);
    }
}

void wxPelgorSimControl_Dialog::OnSave(wxCommandEvent &)
{
    if (!CanProceed(false)) return;
    // Save leaves the dialog open and asks for an undo point even when no setting differs.
    ApplySettings(true);
}

void wxPelgorSimControl_Dialog::OnCloseButton(wxCommandEvent &)
{
    // ApplySettings is not called on this path, unlike in the launchers.
    if (!CanProceed(false)) return;
    m_host->OnSimControlClose();
}

void wxPelgorSimControl_Dialog::OnCloseWindow(wxCloseEvent &)
{
    // neither passed on nor vetoed: the window goes only when the main window destroys it
    if (!CanProceed(true)) return;
    m_host->OnSimControlClose();
}

void wxPelgorSimControl_Dialog::LaunchApplyAndClose()
{
    if (!CanProceed(true)) return;
    ApplySettings();
    // The idle run mode tells the host that the dialog closed without a run to start.
    m_host->OnSimControlClosed(run_mode_idle);
}

void wxPelgorSimControl_Dialog::OnSensitivity(wxCommandEvent &) { LaunchSensitivity(); }

// An empty slot counts as ready, so a launch is not held up by a page that was never made.
bool wxPelgorSimControl_Dialog::PageReady(sim_control_slot slot)
{
    wxPelgorSimControlPage *page = m_pages[slot];
    if (!page || page->IsReadyToRun()) return true;
    // ChangeSelection turns the page without sending page-change events, which SetSelection would
    // send.
    m_book->ChangeSelection(m_pageIndex[slot]);
    return false;
}

void wxPelgorSimControl_Dialog::LaunchSensitivity()
{
    if (!CanProceed(true)) return;
    ApplySettings();
    // The settings stay stored when this stops the launch; the dialog remains open on the page
    // that needs attention.
    if (!PageReady(slot_sensitivity)) return;
    m_host->OnSimControlReserved();
}

void wxPelgorSimControl_Dialog::OnOptimize(wxCommandEvent &) { LaunchOptimization(slot_optimize); }

void wxPelgorSimControl_Dialog::LaunchOptimization(sim_control_slot slot)
{
    if (!CanProceed(true)) return;
    ApplySettings();
    if (!PageReady(slot)) return;
    // Any slot other than slot_optimize_2 takes the first kind of run.
    if (slot == slot_optimize_2) m_host->OnSimControlOptimizeKind7();
    else m_host->OnSimControlOptimizeKind6();
}
