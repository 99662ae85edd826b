// The model settings dialog.
#include "gui/settings/wxPelgorModelSettingsDialog.h"

#include <wx/button.h>
#include <wx/imaglist.h>
#include <wx/listbook.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>

#include "engine/files/model_recheck.h"
#include "engine/sim/run_driver.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/message_maps.h"
#include "gui/app_support/resource_archive.h"
#include "gui/app_support/resource_loaders.h"
#include "gui/app_support/dialog_messages.h"
#include "gui/experiments/wxPelgorSimControlDialog_IntegrationTechique.h"
#include "gui/app_support/model_settings_messages.h"
#include "gui/settings/wxPelgorModelSettingsDialog_ActiveInitial.h"
#include "gui/settings/wxPelgorModelSettingsDialog_DateDisplay.h"
#include "gui/settings/wxPelgorModelSettingsDialog_Excel.h"
#include "gui/settings/wxPelgorModelSettingsDialog_Drevlin.h"
#include "gui/settings/wxPelgorModelSettingsDialog_FileFormat.h"
#include "gui/settings/wxPelgorModelSettingsDialog_Info.h"
#include "gui/settings/wxPelgorModelSettingsDialog_ModelNotes.h"
#include "gui/settings/wxPelgorModelSettingsDialog_Password.h"
#include "gui/settings/wxPelgorModelSettingsDialog_RefModes.h"
#include "gui/settings/wxPelgorModelSettingsDialog_Sketch.h"
#include "gui/settings/wxPelgorModelSettingsDialog_TimeBounds.h"
#include "gui/settings/wxPelgorModelSettingsDialog_Units.h"

namespace {

// The book's pages in the order they stand in it.
struct page_row {
    // The code that callers and GetPage use to name a page; it also ends up in the page window's
    // name.
    int code;
    // The page's index in m_pages, which fixes when OK calls it. It is independent of the row's
    // place in the table, so moving a row changes the book and not the order in which pages write.
    int slot;
    long label;
    const char *icon;
    // False for a page made only when the dialog edits an existing model; a new model's dialog
    // leaves its slot null.
    bool new_model_too;
};

}  // namespace

// The context and the existing flag are stored before the window is made, because CreateControls
// reads both to choose and build the pages.
wxPelgorModelSettingsDialog::wxPelgorModelSettingsDialog(const tag_model_settings_context &context, int existing,
                                                         wxWindow *parent, const wxString &title, int page_code,
                                                         wxWindowID id, const wxPoint &pos, const wxSize &size,
                                                         long style)
    : m_context(context), m_existing(existing)
{
    wxDialog::Create(parent, id, title, pos, size, style, wxS("dialog"));
    // This must come before the sizer is used below, since it is what installs the sizer.
    CreateControls(page_code);
    // the book's own request wins over the caller's size
    GetSizer()->SetSizeHints(this);
    // Centring comes last because it needs the final size.
    CentreOnParent(wxBOTH);
}

void wxPelgorModelSettingsDialog::CreateControls(int page_code)
{
    // Row order is display order only. Time bounds stands first in the book but has slot 8, so on
    // OK it writes after active initial (slot 0), which stands ninth. A new model gets the seven
    // rows marked true, an existing one all thirteen.
    const page_row rows[] = {
        {ms_page_time_bounds, slot_time_bounds, key_ms_time_bounds, "clock.svg", true},
        {ms_page_date_display, slot_date_display, key_ms_date_display, "calendar.svg", true},
        {ms_page_integration, slot_integration, key_integration, "integral-mathematical-sign.svg", true},
        {ms_page_notes, slot_notes, key_ms_notes_page, "refmode.svg", true},
        {ms_page_sketch, slot_sketch, key_ms_sketch_page, "draw.svg", true},
        {ms_page_live, slot_live, key_ms_live_page, "play_simulate_modded.svg", true},
        {ms_page_units, slot_units, key_eqed_units_label, "units.svg", false},
        {ms_page_file_format, slot_file_format, key_ms_file_format_page, "file-format.svg", false},
        {ms_page_active_initial, slot_active_initial, key_ms_active_initial, "start-up.svg", true},
        {ms_page_password, slot_password, key_ms_password_page, "lock.svg", false},
        {ms_page_refmodes, slot_refmodes, key_ms_refmodes_page, "line-chart.svg", false},
        {ms_page_info, slot_info, key_ms_info_page, "info.svg", false},
        {ms_page_aliases, slot_aliases, key_dlg_aliases_page, "add-file.svg", false},
    };
    // One edge length serves both the image list and the pictures drawn for it, as the list holds
    // images of a single size.
    const int edge = FromDIP(sketch_icon_size());

    auto *top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    m_book = new wxListbook(this, wxID_ANY, wxDefaultPosition, FromDIP(wxSize(800, 550)),
                            wxLB_LEFT | wxBORDER_THEME);
    m_images = new wxImageList(edge, edge, true, 1);
    top->Add(m_book, 1, wxEXPAND | wxALL, 5);
    auto *buttons = new wxStdDialogButtonSizer();
    auto *ok = new wxButton(this, wxID_OK, GetMessageText(key_ok_button));
    auto *cancel = new wxButton(this, wxID_CANCEL, GetMessageText(key_delete_cancel));
    buttons->AddButton(ok);
    buttons->AddButton(cancel);
    // Realize puts the buttons in the platform's usual order, so it has to follow both AddButton
    // calls.
    buttons->Realize();
    top->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);

    const wxSize page_size = FromDIP(wxSize(400, 300));
    for (const page_row &row : rows) {
        // Skipped pages keep the null that m_pages starts with; every later walk over m_pages
        // tests for it.
        if (!row.new_model_too && !m_existing) continue;
        wxPelgorSimControlPage *page = nullptr;
        // Each page is created as a child of the book, which then destroys it with its other
        // windows; m_pages only points at the pages. A new slot needs a case here as well as a row
        // above and a case in GetPage.
        switch (row.slot) {
        case slot_time_bounds:
            page = new wxPelgorModelSettingsDialog_TimeBounds(m_context, m_book, wxID_ANY, wxDefaultPosition,
                                                              page_size);
            break;
        case slot_integration:
            page = new wxPelgorSimControlDialog_IntegrationTechique(m_context.model, m_book, wxID_ANY,
                                                                    wxDefaultPosition, page_size);
            break;
        case slot_date_display:
            page = new wxPelgorModelSettingsDialog_DateDisplay(m_context, m_book, wxID_ANY, wxDefaultPosition,
                                                               page_size);
            break;
        case slot_notes:
            page = new wxPelgorModelSettingsDialog_ModelNotes(m_context, m_book, wxID_ANY, wxDefaultPosition,
                                                              page_size);
            break;
        case slot_units:
            page = new wxPelgorModelSettingsDialog_Units(m_context, m_book, wxID_ANY, wxDefaultPosition, page_size);
            break;
        case slot_active_initial:
            page = new wxPelgorModelSettingsDialog_ActiveInitial(m_context, m_book, wxID_ANY, wxDefaultPosition,
                                                                 page_size);
            break;
        case slot_password:
            page = new wxPelgorModelSettingsDialog_Password(m_context, m_book, wxID_ANY, wxDefaultPosition,
                                                            page_size);
            break;
        case slot_file_format:
            page = new wxPelgorModelSettingsDialog_FileFormat(m_context, m_book, wxID_ANY, wxDefaultPosition,
                                                              page_size);
            break;
        case slot_sketch:
            page = new wxPelgorModelSettingsDialog_Sketch(m_context, m_book, wxID_ANY, wxDefaultPosition, page_size);
            break;
        case slot_live:
            page = new wxPelgorModelSettingsDialog_Drevlin(m_context, m_book, wxID_ANY, wxDefaultPosition, page_size);
            break;
        case slot_refmodes:
            page = new wxPelgorModelSettingsDialog_RefModes(m_context, m_book, wxID_ANY, wxDefaultPosition,
                                                            page_size);
            break;
        case slot_info:
            page = new wxPelgorModelSettingsDialog_Info(m_context, m_book, wxID_ANY, wxDefaultPosition, page_size);
            break;
        case slot_aliases:
            page = new wxPelgorModelSettingsDialog_Excel(m_context, m_book, wxID_ANY, wxDefaultPosition, page_size);
            break;
        default: break;
        }
        // A row whose slot has no case above adds nothing to the book, and its slot stays null.
        if (!page) continue;
        m_pages[row.slot] = page;
        // The picture is rendered at the scaled edge, not stretched from a fixed size, so it stays
        // sharp on dense displays.
        wxBitmap icon = LoadSvgBitmap(wxString::FromUTF8(row.icon), edge, edge);
        // a missing picture leaves the page without an icon, never without its label
        int image = icon.IsOk() ? m_images->Add(icon) : wxWithImages::NO_IMAGE;
        m_book->AddPage(page, GetMessageText(row.label), false, image);
        // The name is built from the page code, not the position, so it stays the same when pages
        // are left out: time bounds is "page8" in either kind of dialog.
        page->SetName(wxString::Format(wxS("page%d"), row.code));
    }
    // the book owns the list, so it never draws from a list already freed
    m_book->AssignImageList(m_images);
    m_book->GetListView()->SetName(wxS("listBox"));
    m_book->Layout();
    if (m_book->GetPageCount() > 0) m_book->SetSelection(0);
    // An unknown code, or one whose page was not made, leaves the first page selected. Code 14
    // (units) for a new model gives null here, so the book opens on time bounds.
    if (wxWindow *first = GetPage(page_code)) m_book->SetSelection(static_cast<size_t>(m_book->FindPage(first)));

    // Neither handler skips its event, so wxDialog's own handling of the standard OK and Cancel
    // ids does not run and cannot end the dialog when OnOK refuses.
    ok->Bind(wxEVT_BUTTON, &wxPelgorModelSettingsDialog::OnOK, this);
    cancel->Bind(wxEVT_BUTTON, &wxPelgorModelSettingsDialog::OnCancel, this);
    // no close box: the dialog ends through OK or Cancel only
    Bind(wxEVT_CLOSE_WINDOW, [](wxCloseEvent &event) { event.Veto(); });
}

wxWindow *wxPelgorModelSettingsDialog::GetPage(int page_code) const
{
    // Page codes have gaps and follow neither the slots nor the book, so they are mapped one by
    // one. For example, code 4 gives slot 3, and codes 2, 3 and 12 give null.
    switch (page_code) {
    case ms_page_active_initial: return m_pages[slot_active_initial];
    case ms_page_file_format: return m_pages[slot_file_format];
    case ms_page_info: return m_pages[slot_info];
    case ms_page_notes: return m_pages[slot_notes];
    case ms_page_password: return m_pages[slot_password];
    case ms_page_time_bounds: return m_pages[slot_time_bounds];
    case ms_page_refmodes: return m_pages[slot_refmodes];
    case ms_page_sketch: return m_pages[slot_sketch];
    case ms_page_live: return m_pages[slot_live];
    case ms_page_integration: return m_pages[slot_integration];
    case ms_page_units: return m_pages[slot_units];
    case ms_page_date_display: return m_pages[slot_date_display];
    case ms_page_aliases: return m_pages[slot_aliases];
    default: return nullptr;
    }
}

// Lets the pages write, then works out m_changed and has an existing model checked again. OnOK
// calls it only after every page has agreed.
void wxPelgorModelSettingsDialog::DismissPages()
{
    // One event goes through all pages in slot order. Its integer starts at 0, and a value of 1
    // after the last page means a change.
    wxCommandEvent event(wxEVT_NULL, 0);
    event.SetInt(0);
    // the integration page says nothing of a change: its method is compared instead
    tag_run_request *request = model_run_request(m_context.model);
    // Without a run request the method counts as 0. The request is fetched again after the pages
    // have run, so the comparison does not rest on the earlier pointer.
    int method_before = request ? request->integration : 0;
    for (wxPelgorSimControlPage *page : m_pages)
        if (page) page->OnDismiss(event);
    request = model_run_request(m_context.model);
    m_changed = event.GetInt() == 1 || (request && request->integration != method_before);
    // The check waits for the last page so that it sees all edits together, and it runs even when
    // no page reported a change. A model without a file name passes an empty string; the converted
    // name lives until the call returns.
    if (m_existing)
        recheck_model_after_edit(m_context.model, m_context.file_name.empty()
                                                      ? ""
                                                      : static_cast<const char *>(m_context.file_name.utf8_str()));
}

// Works in two passes: all pages are asked first, and only then does any page write. A refusal
// therefore leaves the model without part of the edits.
void wxPelgorModelSettingsDialog::OnOK(wxCommandEvent &)
{
    // a page that holds what no run can take keeps the dialog open on it
    for (wxPelgorSimControlPage *page : m_pages) {
        // Pages are asked in slot order, so of several that refuse, the one with the lowest slot
        // is shown. If active initial and time bounds both refuse, active initial comes up,
        // although it stands later in the book.
        if (!page || page->IsReadyToRun()) continue;
        int at = m_book->FindPage(page);
        if (at != wxNOT_FOUND) m_book->SetSelection(static_cast<size_t>(at));
        return;
    }
    // m_changed must be settled before the modal loop ends, because the caller reads HasChanged
    // afterwards.
    DismissPages();
    EndModal(wxID_OK);
}

// OnDismiss is not called here, so whatever still stands only in the pages' controls is dropped
// with the dialog.
void wxPelgorModelSettingsDialog::OnCancel(wxCommandEvent &)
{
    // an import or a delete of a reference mode is written at once: the caller records it
    auto *refmodes = dynamic_cast<wxPelgorModelSettingsDialog_RefModes *>(m_pages[slot_refmodes]);
    // For a new model there is no reference modes page: the cast of a null pointer gives null and
    // m_changed becomes false.
    m_changed = refmodes && refmodes->ChangedAtOnce();
    EndModal(wxID_CANCEL);
}
