/*
 * Shows a library of small models: a tree built from the index model, a sketch of the model now
 * open, and tools that act on it or on the chosen entry. Tree items, the home button, the entry
 * choice and the bookmarks menu all lead to OpenStruxel, which loads a file and puts its model in
 * m_part, where the sketch, the tools and the insertion find it. A tree item first reopens the
 * index, since the comment of an index variable names the struxel's file. The index must therefore
 * be open before the tree is built.
 */
#include "gui/sketch/wxPelgorStruxelsWindow.h"
#include "engine/runtime/session_record.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dataview.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/mimetype.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>
#include <wx/utils.h>
#include <wx/wupdlock.h>

#include "engine/files/model_file_open.h"
#include "engine/model/model_var_lists.h"
#include "engine/model/symbol_table.h"
#include "engine/model/var_lookup.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/names.h"
#include "engine/runtime/paths.h"
#include "engine/runtime/report.h"
#include "engine/runtime/settings_file.h"
#include "engine/runtime/var_list.h"
#include "engine/session/message_routing.h"
#include "engine/session/session.h"
#include "engine/sketch/structure_paste.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/gui_text.h"
#include "gui/app_support/message_maps.h"
#include "gui/app_support/newguiutils.h"
#include "gui/app_support/resource_archive.h"
#include "gui/app_support/resource_loaders.h"
#include "gui/app_support/struxel_messages.h"

namespace {

// A library built by hand can nest categories in a circle; the tree stops there.
constexpr int deepest_tree_level = 32;

std::string utf8(const wxString &text) { return std::string(text.utf8_str()); }

// Model text has no zero bytes; a binary model file does. The file says what it is, not
// the name it is listed under.
bool is_model_text(const std::string &path)
{
    FILE *file = fopen(path.c_str(), "rb");
    if (!file) return false;
    char head[512];
    // Only the first 512 bytes are looked at; a zero byte later in the file goes unnoticed. An
    // empty file does not count as model text either.
    size_t got = fread(head, 1, sizeof head, file);
    fclose(file);
    for (size_t i = 0; i < got; i++)
        if (head[i] == '\0') return false;
    return got > 0;
}

// Loading a model makes its folder the model folder and may make it the current model:
// the struxel library must not take the user's model's place in either. The index's
// categories are used by no equation, which the check would note at every load: not while
// a struxel loads.
constexpr int unused_note_kind = 2;
class kept_model_place {
public:
    // The note mode is read in the initialiser list, before the body suppresses that kind; read
    // afterwards, the destructor would put back the suppressed mode.
    kept_model_place()
        : m_current(session_model()), m_noteMode(session_message_mode(unused_note_kind))
    {
        set_message_kind_mode(unused_note_kind, message_mode_suppressed);
        std::error_code error;
        // The error_code form does not throw: on failure the path is empty, and the destructor
        // then leaves the working folder alone.
        m_cwd = std::filesystem::current_path(error);
        if (const char *folder = model_directory()) m_folder = folder;
    }
    // Runs on every way out of the scope that holds the object. The working folder is put back
    // last, so it ends as saved whatever the calls before it did to it.
    ~kept_model_place()
    {
        set_message_kind_mode(unused_note_kind, m_noteMode);
        session_use_model(m_current);
        if (!m_folder.empty()) set_model_directory(m_folder.c_str(), 0, session_preferences());
        std::error_code error;
        if (!m_cwd.empty()) std::filesystem::current_path(m_cwd, error);
    }

private:
    model_hnd m_current;
    int m_noteMode;
    std::filesystem::path m_cwd;  // empty when the working folder is gone
    std::string m_folder;
};

void show_message(wxWindow *parent, long key)
{
    wxMessageBox(GetMessageText(key), wxS("Message"), wxOK | wxCENTRE, parent);
}

// The texts of these keys serve twice: as tree labels and as the names of the index variables to
// look up. A text that matches no variable of the index adds no category.
const long category_keys[] = {key_struxel_goal_seeking, key_struxel_growth,          key_struxel_delays,
                              key_struxel_stocks_flows, key_struxel_feedback_loops, key_struxel_other};

}  // namespace

wxPelgorStruxelsWindow::wxPelgorStruxelsWindow(wxWindow *parent, tag_struxel_host host)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER, wxS("panel")),
      m_host(std::move(host))
{
    m_aui.SetManagedWindow(this);
    BuildToolBar();
    // The window is passed twice, once as the parent and once as the host from which the panel
    // gets its model and view.
    m_sketch = new wxPelgorSketchPanel(this, this, 1);
    m_sketch->Bind(wxEVT_SIZE, [this](wxSizeEvent &event) {
        // Skip lets the panel's other size handling run as well.
        event.Skip();
        m_sketch->ResetVirtualSize();
    });
    // Comes before BuildTree because the tree is read from m_part.model. Without a library folder
    // no model is open, and the tree gets its first item only.
    if (!struxel_directory().empty()) OpenStruxel(GetMessageText(key_struxel_home), wxString::FromUTF8(struxel_index_file));

    m_tree = new wxDataViewTreeCtrl(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxDV_NO_HEADER | wxDV_SINGLE);
    m_tree->Bind(wxEVT_DATAVIEW_SELECTION_CHANGED, [this](wxDataViewEvent &event) {
        // A change to no selection carries an invalid item; the check keeps it from choosing
        // anything.
        if (event.GetItem().IsOk()) ChooseTreeItem(event.GetItem());
    });
    // Activation does the same as selection, so an item that is already selected can be opened
    // again.
    m_tree->Bind(wxEVT_DATAVIEW_ITEM_ACTIVATED, [this](wxDataViewEvent &event) {
        if (event.GetItem().IsOk()) ChooseTreeItem(event.GetItem());
    });
    // Labels stand for variable names of the index, so editing them in place is refused.
    m_tree->Bind(wxEVT_DATAVIEW_ITEM_START_EDITING, [](wxDataViewEvent &event) { event.Veto(); });

    // The menu text serves as the caption once its mnemonic marks and dots are gone: "&Name..."
    // becomes "Name".
    wxString title = wxStripMenuCodes(GetMessageText(key_struxels));
    title.Replace(wxS("..."), wxString());
    m_aui.AddPane(m_toolbar, wxAuiPaneInfo().Name(wxS("toolbar")).Caption(title).ToolbarPane().Top().Dockable(false));
    m_aui.AddPane(m_tree, wxAuiPaneInfo()
                              .Name(wxS("tree"))
                              .Caption(GetMessageText(key_struxel_tree))
                              .Left()
                              .Dockable(false)
                              .Floatable(false)
                              .MinSize(250, 300)
                              .CloseButton(false));
    m_aui.AddPane(m_sketch, wxAuiPaneInfo().Name(wxS("sketch")).CenterPane().Caption(wxString()));

    m_bookmarks = read_struxel_bookmarks();
    BuildTree();
    m_aui.Update();
}

wxPelgorStruxelsWindow::~wxPelgorStruxelsWindow()
{
    // The child windows still exist here, so the sketch can drop its selection before the model is
    // freed. The AUI manager must let go of this window before the window is destroyed.
    CloseStruxelModel();
    m_aui.UnInit();
}

void wxPelgorStruxelsWindow::BuildToolBar()
{
    m_toolbar = new wxAuiToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                 wxAUI_TB_HORZ_LAYOUT | wxAUI_TB_PLAIN_BACKGROUND |
                                     toolbar_label_style());
    const int size = sketch_icon_size();
    auto svg = [size](const char *name) { return LoadSvgBitmap(wxString::FromUTF8(name), size, size); };
    auto tool = [this](int id, long key, const wxBitmap &bitmap, wxItemKind kind = wxITEM_NORMAL) {
        const wxString &text = GetMessageText(key);
        m_toolbar->AddTool(id, text, bitmap, text, kind);
        m_toolbar->SetToolLongHelp(id, text);
    };
    tool(id_insert, key_struxel_insert, wxArtProvider::GetBitmap(wxASCII_STR(wxART_PLUS), wxASCII_STR(wxART_OTHER), wxSize(size, size)));
    m_toolbar->AddSeparator();
    auto *home = new wxButton(m_toolbar, wxID_ANY, GetMessageText(key_struxel_home), wxDefaultPosition, wxDefaultSize,
                              0, wxDefaultValidator, wxS("button"));
    home->SetBitmap(wxArtProvider::GetBitmap(wxASCII_STR(wxART_GO_HOME), wxASCII_STR(wxART_BUTTON)), wxLEFT);
    home->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) {
        OpenStruxel(GetMessageText(key_struxel_home), wxString::FromUTF8(struxel_index_file));
    });
    m_toolbar->AddControl(home);
    m_toolbar->AddSeparator();
    tool(id_add_bookmark, key_struxel_add_bookmark, svg("add_bookmark.svg"));
    tool(id_remove_bookmark, key_struxel_remove_bookmark, svg("remove_bookmark.svg"));
    tool(id_bookmarks, key_struxel_bookmarks, svg("bookmarks.svg"));
    // Only the drop-down event is bound for this tool, so the menu opens from its arrow.
    m_toolbar->SetToolDropDown(id_bookmarks, true);
    m_toolbar->AddSeparator();
    m_toolbar->AddControl(new wxStaticText(m_toolbar, wxID_ANY, GetMessageText(key_struxel_entry_label),
                                           wxDefaultPosition, wxDefaultSize, 0, wxS("staticText")));
    // The list is kept sorted, so an entry's position says nothing about when it was opened;
    // entries are therefore found by their text.
    m_choice = new wxChoice(m_toolbar, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, wxCB_SORT,
                            wxDefaultValidator, wxS("choice"));
    m_choice->SetMinSize(wxSize(350, -1));
    m_choice->Bind(wxEVT_CHOICE, [this](wxCommandEvent &) {
        wxString name = SelectedEntry();
        auto found = m_opened.find(name);
        if (found != m_opened.end()) OpenStruxel(name, found->second);
        UpdateTools();
    });
    m_toolbar->AddControl(m_choice);
    m_toolbar->AddSeparator();
    tool(id_guide, key_struxel_guide, svg("pdf-file.svg"));
    // Realize lays out the tools added so far, so it follows the last of them.
    m_toolbar->Realize();

    m_toolbar->Bind(wxEVT_TOOL, [this](wxCommandEvent &) { InsertStruxel(); }, id_insert);
    m_toolbar->Bind(wxEVT_TOOL, [this](wxCommandEvent &) { AddBookmark(); }, id_add_bookmark);
    m_toolbar->Bind(wxEVT_TOOL, [this](wxCommandEvent &) { RemoveBookmark(); }, id_remove_bookmark);
    m_toolbar->Bind(wxEVT_TOOL, [this](wxCommandEvent &) { OpenGuide(); }, id_guide);
    m_toolbar->Bind(wxEVT_AUITOOLBAR_TOOL_DROPDOWN, &wxPelgorStruxelsWindow::OnBookmarksMenu, this, id_bookmarks);
    UpdateTools();
}

wxString wxPelgorStruxelsWindow::SelectedEntry() const
{
    int at = m_choice ? m_choice->GetSelection() : wxNOT_FOUND;
    return at == wxNOT_FOUND ? wxString() : m_choice->GetString(at);
}

// Insert needs an open struxel other than the index, and the host's consent; a host without an
// allowed callback counts as consenting. The other states follow the selected entry and the
// bookmarks.
void wxPelgorStruxelsWindow::UpdateTools()
{
    if (!m_toolbar) return;
    bool changed = false;
    auto set = [this, &changed](int id, bool on) {
        // Leaves a tool alone when its state already fits, so repeated calls at idle cause no
        // repainting.
        if (m_toolbar->GetToolEnabled(id) == on) return;
        m_toolbar->EnableTool(id, on);
        changed = true;
    };
    // Insert pastes into the main window's model, under that window's rule for it
    set(id_insert, m_part.model && m_currentFile != wxString::FromUTF8(struxel_index_file) &&
                       (!m_host.allowed || m_host.allowed(id_insert)));
    // the bookmark tools act on the selected entry: without one they have nothing to act on
    const wxString entry = SelectedEntry();
    set(id_add_bookmark, !entry.empty());
    set(id_remove_bookmark, !entry.empty() && m_bookmarks.count(utf8(entry)));
    set(id_bookmarks, !m_bookmarks.empty());
    if (changed) m_toolbar->Refresh();
}

// Asks nothing when the index is already in the known folder. Otherwise a cancelled dialog, or a
// folder without the index, gives false and leaves the known folder as it was.
bool wxPelgorStruxelsWindow::OpenStruxelModel(wxWindow *parent)
{
    if (wxFileExists(wxString::FromUTF8(struxel_folder_file(struxel_directory(), struxel_index_file)))) return true;
    char data[1100];
    shared_data_dir(data, sizeof data);
    wxFileDialog dialog(parent, GetMessageText(key_struxel_choose_library),
                        wxString::FromUTF8(data) + wxS("Help/HTML/Models/Struxels/"),
                        wxString::FromUTF8(struxel_index_file), GetMessageText(key_filter_model_text_pattern),
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST, wxDefaultPosition, wxDefaultSize, wxS("filedlg"));
    if (dialog.ShowModal() != wxID_OK) return false;
    // only the folder of the chosen file counts: the index always has its own name
    std::string folder = utf8(wxFileName(dialog.GetPath()).GetPath());
    if (folder.empty() || !wxFileExists(wxString::FromUTF8(struxel_folder_file(folder, struxel_index_file))))
        return false;
    // The settings are written only after a read that returned 1. Otherwise the folder is just
    // handed to set_struxel_directory, and the call still succeeds.
    if (read_ini_file(nullptr, nullptr, 0) == 1) {
        write_profile_string("StruxelPath", folder.c_str());
        write_ini_file(1);
    }
    set_struxel_directory(folder.c_str());
    return true;
}

bool wxPelgorStruxelsWindow::OpenStruxel(const wxString &display_name, const wxString &file)
{
    const std::string path = struxel_folder_file(struxel_directory(), utf8(file));
    model_hnd model = nullptr;
    {
        // The guard ends with this block, so the session's own model and folders are back before a
        // failure is reported or the old struxel is closed.
        kept_model_place keep;
        if (is_model_text(path)) model = load_model_text(path.c_str(), 0, nullptr, 1, nullptr, session_preferences());
    }
    if (!model) {
        report(0, msg_box_error, GetMessageTextUtf8(key_struxel_cannot_load), path.c_str());
        return false;
    }
    // The model shown so far is freed only now that the new one has loaded; this is what leaves
    // the display intact after a failed load.
    CloseStruxelModel();
    m_sketch->ClearLoopHighlight();
    m_sketch->SelectionClear();
    load_working_view(&m_part, model, 0);
    m_part.sketch_ready = true;
    m_sketch->ForgetCopySource();
    m_sketch->ClearDrawingCaches();

    bool listed = false;
    // Names are compared without case: "Delay" and "DELAY" share one entry, and m_opened keeps the
    // file given first.
    for (unsigned i = 0; i < m_choice->GetCount(); i++)
        if (m_choice->GetString(i).IsSameAs(display_name, false)) listed = true;
    if (!listed) {
        m_choice->Append(display_name);
        m_opened[display_name] = file;
    }
    // Selecting from code sends no choice event, so this does not call OpenStruxel again.
    m_choice->SetStringSelection(display_name);
    // Must be set before UpdateTools, which compares it with the index file to decide on Insert.
    m_currentFile = file;
    UpdateTools();
    m_sketch->SelectionChanged(true);
    m_sketch->ResetVirtualSize();
    m_sketch->Refresh();
    return true;
}

// The selection goes while the model still exists. Then the handle is taken out of m_part, so that
// the sketch and the tools no longer reach the model when it is freed, and the session forgets it
// before that too.
void wxPelgorStruxelsWindow::CloseStruxelModel()
{
    if (m_sketch) m_sketch->SelectionClear();
    model_hnd model = m_part.model;
    m_part = tag_model_window_part();
    session_forget_model(model);
    if (model) free_model(model, 0);
}

void wxPelgorStruxelsWindow::BuildTree()
{
    m_treeNames.clear();
    wxDataViewItem first = m_tree->AppendContainer(wxDataViewItem(), GetMessageText(key_struxel_tree));
    // This item stores a file name where the others store a variable name. Choosing it opens the
    // index and, unless a variable has that name, goes no further.
    m_treeNames[reinterpret_cast<int64_t>(first.GetID())] = wxS("struxel.mdl");
    for (long key : category_keys) AddTreeNode(wxDataViewItem(), GetMessageText(key), 0);
}

// Adds the variable and then, one level deeper, each of its causes: a variable with causes becomes
// a container, one without becomes a leaf. A name the model does not know adds nothing.
void wxPelgorStruxelsWindow::AddTreeNode(const wxDataViewItem &parent, const wxString &name, int depth)
{
    model_hnd model = m_part.model;
    // The depth starts at 0, so levels 0 to 32 are added. With A caused by B and B by A, the two
    // alternate down to level 32 and the recursion ends there.
    if (!model || depth > deepest_tree_level) return;
    std::string text = utf8(name);
    uint32_t symbol = find_symbol(model, text.data(), 0);
    if (!symbol) return;
    // Marks left by the walk for one variable are cleared before the next, so they do not carry
    // over into it.
    clear_symbol_flags(model, sym_flag_in_tree | sym_flag_tool_mark);
    tag_var_node *node = var_node_new(symbol, nullptr);
    // the plain causes: the rate and initial arguments of levels and delays are left out
    build_causes_level(model, node, 1, tag_causes_walk{false, false, macro_internals_shown()});
    sort_var_tree(model, node);
    // The names are copied out before the recursion, which builds variable trees of its own on the
    // same model. Children without a symbol are left out.
    std::vector<wxString> children;
    for (tag_var_node *child = node->children; child; child = child->next)
        if (child->sym_off) children.push_back(get_var_name_wxstring(model, child->sym_off));
    wxDataViewItem item;
    if (!children.empty()) {
        // The label loses its quotes, but the map keeps the name as the model writes it, which is
        // what find_symbol is given later.
        wxString label = name;
        UnquoteWxString(label);
        item = m_tree->AppendContainer(parent, label);
        m_treeNames[reinterpret_cast<int64_t>(item.GetID())] = name;
        for (const wxString &child : children) AddTreeNode(item, child, depth + 1);
    } else {
        item = m_tree->AppendItem(parent, name);
        m_treeNames[reinterpret_cast<int64_t>(item.GetID())] = name;
    }
}

// An item that is not in the map gives an empty name.
wxString wxPelgorStruxelsWindow::GetTreeName(const wxDataViewItem &item) const
{
    auto found = m_treeNames.find(reinterpret_cast<int64_t>(item.GetID()));
    return found == m_treeNames.end() ? wxString() : found->second;
}

void wxPelgorStruxelsWindow::ChooseTreeItem(const wxDataViewItem &item)
{
    // Up to two models are loaded for one click, the index and then the struxel; the lock hides
    // the step between them.
    wxWindowUpdateLocker freeze(this);
    const wxString name = GetTreeName(item);
    if (!OpenStruxel(GetMessageText(key_struxel_home), wxString::FromUTF8(struxel_index_file))) return;
    // The name is looked up afresh because the index has just been loaded again: a symbol kept
    // from building the tree would belong to a model freed since.
    std::string text = utf8(name);
    if (uint32_t symbol = find_symbol(m_part.model, text.data(), 0)) SelectStruxel(symbol);
}

void wxPelgorStruxelsWindow::SelectStruxel(uint32_t symbol)
{
    if (m_currentFile != wxString::FromUTF8(struxel_index_file) || !m_part.model || !symbol) return;
    m_tree->UnselectAll();
    // Name and comment are copied out first: OpenStruxel frees the index model that the symbol
    // belongs to. A variable without a comment does nothing.
    const wxString name = get_var_name_wxstring(m_part.model, symbol);
    const wxString comment = get_wxstring_comment(m_part.model, symbol, true);
    if (name.empty() || comment.empty()) return;
    std::string file;
    if (struxel_comment_file(utf8(comment), &file)) {
        OpenStruxel(name, wxString::FromUTF8(file));
        return;
    }
    std::string shown = utf8(comment);
    std::vector<char> collapsed(shown.begin(), shown.end());
    collapsed.push_back('\0');
    // The comment is passed as an argument, not as the format, so a percent sign in it is shown as
    // it stands.
    report(0, msg_box_info, "%s", collapse_spaces(collapsed.data()));
}

void wxPelgorStruxelsWindow::InsertStruxel()
{
    if (!m_part.model || m_currentFile == wxString::FromUTF8(struxel_index_file)) return;
    // Asked again here, although UpdateTools greys the tool, because the method is public and can
    // be called without it.
    if (m_host.allowed && !m_host.allowed(id_insert)) return;
    {
        wxWindowUpdateLocker freeze(m_sketch);
        m_sketch->SelectionClear();
        // The whole struxel is selected only to be copied; the selection is cleared again after
        // the paste.
        m_sketch->selectAll(true);
        m_sketch->CopyCommand();
        // every object of the struxel's view goes, hidden ones too
        kept_structure().take_all = 1;
        if (m_host.paste) m_host.paste();
        // The flag belongs to the kept structure, which outlives this call; left on, it would
        // still be set at the next paste.
        kept_structure().take_all = 0;
        m_sketch->SelectionClear();
    }
    m_sketch->Refresh();
}

// Updating the tools here turns the bookmarks menu on with the first bookmark and off when the
// last one goes.
void wxPelgorStruxelsWindow::WriteBookmarks()
{
    write_struxel_bookmarks(m_bookmarks);
    UpdateTools();
}

void wxPelgorStruxelsWindow::AddBookmark()
{
    const wxString entry = SelectedEntry();
    auto found = m_opened.find(entry);
    if (entry.empty() || found == m_opened.end()) return;
    // The name is the key, so adding an entry twice leaves one bookmark, with the file from
    // m_opened.
    m_bookmarks[utf8(entry)] = utf8(found->second);
    WriteBookmarks();
}

void wxPelgorStruxelsWindow::RemoveBookmark()
{
    const wxString entry = SelectedEntry();
    // When the entry was no bookmark, erase returns 0 and nothing is written.
    if (entry.empty() || !m_bookmarks.erase(utf8(entry))) return;
    WriteBookmarks();
}

void wxPelgorStruxelsWindow::OnBookmarksMenu(wxAuiToolBarEvent &event)
{
    if (!event.IsDropDownClicked() || m_bookmarks.empty()) return;
    wxMenu menu;
    // The menu items get generated ids, so this map leads from a chosen id back to its name and
    // file. It holds copies, independent of m_bookmarks.
    std::map<int, std::pair<wxString, wxString>> entries;
    for (const auto &[name, file] : m_bookmarks) {
        wxMenuItem *item = menu.Append(wxID_ANY, wxString::FromUTF8(name));
        entries[item->GetId()] = {wxString::FromUTF8(name), wxString::FromUTF8(file)};
    }
    // The handler refers to the local map, which is valid because PopupMenu returns only after the
    // menu has closed.
    menu.Bind(wxEVT_MENU, [this, &entries](wxCommandEvent &chosen) {
        auto found = entries.find(chosen.GetId());
        if (found != entries.end()) OpenStruxel(found->second.first, found->second.second);
    });
    wxRect rect = m_toolbar->GetToolRect(id_bookmarks);
    m_toolbar->PopupMenu(&menu, rect.GetBottomLeft());
}

void wxPelgorStruxelsWindow::OpenGuide()
{
    const wxString path = wxString::FromUTF8(struxel_folder_file(struxel_directory(), struxel_guide_file));
    // The caller owns the returned file type, which is null when the system knows none for the
    // extension.
    std::unique_ptr<wxFileType> type(wxTheMimeTypesManager->GetFileTypeFromExtension(wxS("pdf")));
    wxString command;
    // A missing guide and a system without a program for it both leave the command empty, and so
    // end in the same message.
    if (wxFileExists(path) && type) command = type->GetOpenCommand(path);
    if (command.empty()) {
        show_message(this, key_struxel_no_guide);
        return;
    }
    // Starts the viewer without waiting for it to close.
    wxExecute(command, wxEXEC_ASYNC);
}
