// The preferences dialog.
#include "gui/settings/wxPelgorSettings_Dialog.h"

#include <wx/button.h>
#include <wx/imaglist.h>
#include <wx/listbook.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/translation.h>

#include "gui/app_support/gui_messages.h"
#include "gui/app_support/message_maps.h"
#include "gui/app_support/resource_archive.h"
#include "gui/app_support/resource_loaders.h"
#include "gui/app_support/model_settings_messages.h"
#include "gui/app_support/preference_pages_messages.h"
#include "gui/settings/wxPelgorModelSettingsDialog_Units.h"
#include "gui/settings/wxPelgorSettings_Fonts.h"
#include "gui/settings/wxPelgorSettings_General.h"
#include "gui/settings/wxPelgorSettings_Graph.h"
#include "gui/settings/wxPelgorSettings_Paths.h"
#include "gui/settings/wxPelgorSettings_Sketch.h"
#include "gui/settings/wxPelgorSettings_Toolbars.h"
#include "gui/settings/wxPelgorSettings_VariableAppearance.h"

// Builds the preferences window and carries its pages from creation to OK. The constructor goes
// through Create to CreateControls, which makes the pages that the page mode asks for and leaves
// the other page pointers null. Until OK the pages work on their own controls; OnOK then hands one
// shared event to each page that exists, in a fixed order that decides which page wins when two
// store the same preference. The event's integer comes back as the request for a restart notice,
// shown before the dialog ends.
wxPelgorSettings_Dialog::wxPelgorSettings_Dialog(wxWindow *parent, int page_mode, const wxPoint &pos,
                                                 const wxSize &size, long style)
    : m_pageMode(page_mode)
{
    // m_pageMode is set in the initialiser list, before this call, because CreateControls reads it
    // to choose the pages.
    Create(parent, pos, size, style);
}

// Defined here, where wx/imaglist.h is included: the header only forward-declares wxImageList, and
// the unique_ptr that owns the list needs the complete type to delete it.
wxPelgorSettings_Dialog::~wxPelgorSettings_Dialog() = default;

bool wxPelgorSettings_Dialog::Create(wxWindow *parent, const wxPoint &pos, const wxSize &size, long style)
{
    wxDialog::Create(parent, wxID_ANY, GetMessageText(key_pref_title), pos, size, style, wxS("dialog"));
    CreateControls();
    // Fits the window to its contents and makes that its smallest size, so the size passed in
    // gives way to what the controls need. It must follow CreateControls, which sets the sizer and
    // the book's minimum size.
    GetSizer()->SetSizeHints(this);
    Layout();
    Centre(wxBOTH);
    return true;
}

void wxPelgorSettings_Dialog::CreateControls()
{
    auto *top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    m_book = new wxListbook(this, wxID_ANY, wxDefaultPosition, FromDIP(wxSize(650, 675)), 0);
    top->Add(m_book, wxSizerFlags(1).Expand().Border(wxALL, 5));

    const int side = sketch_icon_size();
    m_images = std::make_unique<wxImageList>(side, side, true, 1);
    // Set before the first page is added, as each page names its picture by an index into this
    // list.
    m_book->SetImageList(m_images.get());

    // OK applies every page; Cancel, Escape and the close box leave the preferences as
    // they were
    auto *buttons = new wxStdDialogButtonSizer();
    auto *apply = new wxButton(this, wxID_OK, GetMessageText(key_errlist_ok), wxDefaultPosition, wxDefaultSize, 0,
                               wxDefaultValidator, wxS("button"));
    buttons->AddButton(apply);
    buttons->AddButton(new wxButton(this, wxID_CANCEL, GetMessageText(key_delete_cancel)));
    buttons->Realize();
    top->Add(buttons, wxSizerFlags().CentreHorizontal().Border(wxALL, 5));
    // OnOK does not skip the event, so wxDialog's own handling of wxID_OK does not run after it.
    // Cancel has no handler here and gets that default handling.
    apply->Bind(wxEVT_BUTTON, &wxPelgorSettings_Dialog::OnOK, this);

    // Mode -1 builds every page and mode 1 the tool bar page alone; any other value leaves the
    // book empty.
    const bool all = m_pageMode == preferences_all_pages;
    auto add_page = [&](wxWindow *page, long title, const char *icon) {
        // a picture missing from the archive leaves the title without one
        const wxBitmap picture = LoadSvgBitmap(wxString::FromUTF8(icon), side, side);
        const int image = picture.IsOk() ? m_images->Add(picture) : -1;
        m_book->AddPage(page, wxStripMenuCodes(GetMessageText(title)), false, image);
    };
    const long dialog_style = GetWindowStyle();
    if (all) {
        m_general = new wxPelgorSettings_General(m_book);
        add_page(m_general, key_pref_general, "misc.svg");
        m_sketch = new wxPelgorSettings_Sketch(m_book);
        add_page(m_sketch, key_pref_sketch, "draw.svg");
        m_variableAppearance = new wxPelgorSettings_VariableAppearance(
            m_book, wxID_ANY, wxGetTranslation(wxS("wxPelgorSettings_VariableAppearance")));
        add_page(m_variableAppearance, key_pref_variable_appearance, "shapes.svg");
        m_graph = new wxPelgorSettings_Graph(m_book, wxDefaultPosition, wxSize(400, 300), dialog_style);
        add_page(m_graph, key_pref_graph, "line-chart.svg");
        m_fonts = new wxPelgorSettings_Fonts(m_book, wxID_ANY);
        add_page(m_fonts, key_pref_fonts, "font.svg");
    }
    if (all || m_pageMode == preferences_toolbar_page) {
        m_toolbars = new wxPelgorSettings_Toolbars(m_book, wxID_ANY, wxDefaultPosition, wxSize(400, 300), dialog_style);
        add_page(m_toolbars, key_pp_tb_page, "toolbar.svg");
    }
    if (all) {
        // without a model the page edits the default equivalences of the settings file
        m_units = new wxPelgorModelSettingsDialog_Units(m_book);
        add_page(m_units, key_eqed_units_label, "units.svg");
        m_paths = new wxPelgorSettings_Paths(m_book);
        add_page(m_paths, key_pref_paths, "open-folder.svg");
    }

    // a page wider or taller than the book's size must not be cut off
    wxSize room = m_book->GetMinSize();
    // IncTo takes the larger value in each direction: a minimum of 650 by 675 and a best size of
    // 700 by 600 give 700 by 675.
    room.IncTo(m_book->GetBestSize());
    m_book->SetMinSize(room);
    m_book->Layout();
}

void wxPelgorSettings_Dialog::OnOK(wxCommandEvent &)
{
    // one event passes through every page; a page sets its integer to ask for the notice
    wxCommandEvent dismiss(wxEVT_NULL, 0);
    dismiss.SetInt(0);
    // a fixed order, not the tabs'
    if (m_general) m_general->OnDismiss(dismiss);
    // Graph and Fonts can both store default_fonts[3]. Fonts runs later, so a font chosen on both
    // pages ends as the Fonts page has it; one chosen only here stays, because Fonts skips rows
    // the user did not change.
    if (m_graph) m_graph->OnDismiss(dismiss);
    if (m_sketch) m_sketch->OnDismiss(dismiss);
    if (m_units) m_units->OnDismiss(dismiss);
    if (m_variableAppearance) m_variableAppearance->OnDismiss(dismiss);
    if (m_toolbars) m_toolbars->OnDismiss(dismiss);
    if (m_fonts) m_fonts->OnDismiss(dismiss);
    if (m_paths) m_paths->OnDismiss(dismiss);
    if (dismiss.GetInt() == 1) {
        const wxString &text = GetMessageText(key_pref_restart_needed);
        if (m_showNotice) m_showNotice(text);
        else wxMessageBox(text, GetMessageText(key_pref_notice_caption), 0, this);
    }
    // EndModal is valid only while a modal loop runs, hence the test.
    if (IsModal()) EndModal(wxID_OK);
    else SetReturnCode(wxID_OK);  // shown without a modal loop, as in tests
}
