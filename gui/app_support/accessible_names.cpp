// Finds the label a user reads beside or above each unnamed control, from the sizers that
// lay the window out, and gives the control its name and label for screen readers.
#include "gui/app_support/accessible_names.h"

#include <utility>
#include <vector>

#include <wx/anybutton.h>
#include <wx/app.h>
#include <wx/bookctrl.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/control.h>
#include <wx/gbsizer.h>
#include <wx/radiobox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/tooltip.h>
#include <wx/weakref.h>

#include "gui/app_support/accessible_gtk.h"

namespace {

// The shown top-level windows that grew controls since the event loop last ran (main
// thread only).
std::vector<wxWeakRef<wxWindow>> windows_to_name;

// One step of the way from a window's sizer down to a control: the sizer and the index of
// the item that holds (or is) the control.
using sizer_path = std::vector<std::pair<wxSizer *, size_t>>;

bool find_path(wxSizer *sizer, wxWindow *control, sizer_path &path)
{
    size_t index = 0;
    for (wxSizerItem *item : sizer->GetChildren()) {
        path.emplace_back(sizer, index);
        if (item->GetWindow() == control) return true;
        if (item->GetSizer() && find_path(item->GetSizer(), control, path)) return true;
        path.pop_back();
        index++;
    }
    return false;
}

// The last window in item (itself, or the last one of a sizer's items, depth first);
// null for a spacer or an empty sizer.
wxWindow *last_window(wxSizerItem *item)
{
    if (item->GetWindow()) return item->GetWindow();
    if (wxSizer *sizer = item->GetSizer()) {
        wxSizerItemList &items = sizer->GetChildren();
        for (auto it = items.rbegin(); it != items.rend(); ++it)
            if (wxWindow *window = last_window(*it)) return window;
    }
    return nullptr;
}

// In a grid only the cell to the left counts: the cell before the first of a row belongs
// to another row.
bool first_in_grid_row(wxSizer *sizer, size_t index)
{
    if (dynamic_cast<wxGridBagSizer *>(sizer)) return true;  // cells are placed, not ordered
    auto *grid = dynamic_cast<wxGridSizer *>(sizer);
    if (!grid) return false;
    int columns = grid->GetEffectiveColsCount();
    return columns <= 0 || index % static_cast<size_t>(columns) == 0;
}

// What comes before a control in the sizers that lay it out.
struct before_control {
    bool anything;              // false: the control comes first all the way up
    wxStaticText *label;        // the static text before it, when that is what comes
};

before_control item_before(wxWindow *control, const sizer_path &path)
{
    for (auto step = path.rbegin(); step != path.rend(); ++step) {
        wxSizer *sizer = step->first;
        if (first_in_grid_row(sizer, step->second)) return {true, nullptr};
        wxSizerItemList &items = sizer->GetChildren();
        for (size_t i = step->second; i-- > 0;) {
            wxSizerItem *item = items[i];
            if (item->IsSpacer() || !item->IsShown()) continue;
            wxWindow *before = last_window(item);
            return {true, before && before != control ? dynamic_cast<wxStaticText *>(before) : nullptr};
        }
        // first in its sizer: the sizer's own place in the one around it decides, unless
        // the sizer is a titled box (the title names the group, not its first control)
        if (dynamic_cast<wxStaticBoxSizer *>(sizer)) return {true, nullptr};
    }
    return {false, nullptr};
}

// The static text before control in the sizers of the window (up to the top-level one)
// that lays it out: a control in a static box is the box's child but an item of a sizer
// further up. found is false when control is in no sizer.
before_control item_before_in_layout(wxWindow *control, bool &found)
{
    found = false;
    for (wxWindow *holder = control->GetParent(); holder; holder = holder->GetParent()) {
        sizer_path path;
        if (holder->GetSizer() && find_path(holder->GetSizer(), control, path)) {
            found = true;
            return item_before(control, path);
        }
        if (holder->IsTopLevel()) break;
    }
    return {false, nullptr};
}

enum class naming { none, name_and_label, label_only, button };

naming naming_of(wxWindow *window)
{
    if (!dynamic_cast<wxControl *>(window)) return naming::none;
    if (dynamic_cast<wxStaticText *>(window) || dynamic_cast<wxStaticBox *>(window) || dynamic_cast<wxStaticLine *>(window) ||
        dynamic_cast<wxStaticBitmap *>(window) || dynamic_cast<wxCheckBox *>(window) || dynamic_cast<wxRadioButton *>(window) ||
        dynamic_cast<wxRadioBox *>(window) || dynamic_cast<wxBookCtrlBase *>(window))
        return naming::none;
    if (dynamic_cast<wxAnyButton *>(window)) return naming::button;
    // a choice's name is the item it shows: it gets only the label
    if (dynamic_cast<wxChoice *>(window) && !dynamic_cast<wxComboBox *>(window)) return naming::label_only;
    return naming::name_and_label;
}

void name_control(wxWindow *control)
{
    naming kind = naming_of(control);
    if (kind == naming::none) return;
    // a button showing only a picture says the text it was given, else its tooltip
    if (kind == naming::button) {
        wxString text = wxControl::RemoveMnemonics(control->GetLabel()).Strip(wxString::both);
        if (text.empty() && control->GetToolTip()) text = control->GetToolTip()->GetTip();
        set_accessible_name(control, text);
        return;
    }
    if (get_accessible_label(control).empty()) {
        if (wxStaticText *label = find_control_label(control)) set_accessible_label(control, label);
    }
    if (kind == naming::label_only) return;
    // a label the toolkit gave (from a mnemonic) names the control as well as ours does;
    // without one, the label the code gave the control itself
    wxString name = label_as_name(get_accessible_label(control));
    set_accessible_name(control, name.empty() ? label_as_name(control->GetLabel()) : name);
}

void name_tree(wxWindow *window)
{
    name_control(window);
    for (wxWindow *child : window->GetChildren())
        if (!child->IsTopLevel()) name_tree(child);
}

}  // namespace

wxStaticText *find_control_label(wxWindow *control)
{
    // a control that comes first in a panel of its own (an editor with its margins, a
    // field with its buttons) is labelled as the panel is
    for (wxWindow *item = control;;) {
        bool in_sizer = false;
        before_control before = item_before_in_layout(item, in_sizer);
        if (!in_sizer) break;
        if (before.anything) return before.label;
        item = item->GetParent();
        // nor does a composite control's label name its first part
        if (!item || item->IsTopLevel() || dynamic_cast<wxControl *>(item)) return nullptr;
    }
    if (control->GetContainingSizer()) return nullptr;
    wxWindow *parent = control->GetParent();
    if (!parent) return nullptr;
    wxWindowList &siblings = parent->GetChildren();
    wxWindowList::compatibility_iterator node = siblings.Find(control);
    return node && node->GetPrevious() ? dynamic_cast<wxStaticText *>(node->GetPrevious()->GetData()) : nullptr;
}

wxString label_as_name(const wxString &label)
{
    wxString name = wxControl::RemoveMnemonics(label).Strip(wxString::both);
    if (!name.empty() && name.Last() == ':') name = name.RemoveLast().Strip(wxString::trailing);
    return name;
}

void name_unlabelled_controls(wxWindow *window)
{
    if (window) name_tree(window);
}

void name_controls_for_event(const wxEvent &event)
{
    wxEventType type = event.GetEventType();
    if (type != wxEVT_SHOW && type != wxEVT_CREATE) return;
    auto *window = dynamic_cast<wxWindow *>(event.GetEventObject());
    if (!window) return;
    if (type == wxEVT_SHOW) {
        if (static_cast<const wxShowEvent &>(event).IsShown()) name_unlabelled_controls(window);
        return;
    }
    // made in a window already on the screen: named once its sizers are built, when the
    // code that made it is done (one pass for everything made together)
    wxWindow *top = wxGetTopLevelParent(window);
    if (!top || !top->IsShown() || !wxTheApp) return;
    for (const wxWeakRef<wxWindow> &w : windows_to_name)
        if (w == top) return;
    windows_to_name.emplace_back(top);
    if (windows_to_name.size() > 1) return;
    wxTheApp->CallAfter([] {
        std::vector<wxWeakRef<wxWindow>> now;
        now.swap(windows_to_name);
        for (const wxWeakRef<wxWindow> &w : now)
            if (w && w->IsShown()) name_unlabelled_controls(w);
    });
}
