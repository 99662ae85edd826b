// The variable picker: a list of the current model's variables narrowed by typed text, by
// kinds of variable and by group, from which the user picks one (and in some modes types a
// value beside it). Ends with 4 when accepted and 16 when cancelled.
#pragma once

#include <cstdint>
#include <functional>

#include <wx/dialog.h>

#include "engine/model/model_block.h"
#include "gui/output/variable_list_filter.h"

class wxCheckBox;
class wxChoice;
class wxCollapsiblePane;
class wxListBox;
class wxPelgorLookupEditorHost;
class wxStaticText;
class wxTextCtrl;

constexpr int add_or_find_accepted = 4;    // the toolkit's OK style flag
constexpr int add_or_find_cancelled = 16;  // its Cancel style flag
constexpr int add_or_find_kind_boxes = 13;

class wxPelgorAddOrFindVarDialog : public wxDialog {
public:
    // mode 0 to 12 (which kinds are preset and whether the value field exists); model null
    // means the engine's current model. text: the name to start from ("name = value" in
    // modes 7 to 9).
    wxPelgorAddOrFindVarDialog(unsigned mode, wxWindow *parent, model_hnd model, bool subscripts, const wxString &text,
                               const wxString &title, const wxPoint &pos = wxDefaultPosition);

    wxString GetVariableName() const { return chosenName; }
    wxString GetExtraText() const { return extraText; }
    uint32_t GetVariableNumber() const { return symbol; }
    int64_t GetVariableOffset() const { return valueSlot; }

    // The list shown for the filter text, kinds and group now.
    void RefreshVariableList();
    // Leaves out of the list, beyond what the kinds show, the symbols out says true for (a
    // caller that may take only some of a kind), and shows the list again.
    void LeaveOut(std::function<bool(uint32_t symbol)> out);
    void Accept();
    void Cancel();

    wxTextCtrl *filterText = nullptr;
    wxTextCtrl *valueText = nullptr;
    wxListBox *variableList = nullptr;
    wxCheckBox *kindBoxes[add_or_find_kind_boxes] = {};
    wxChoice *groupChoice = nullptr;
    wxChoice *subscriptChoice = nullptr;
    wxStaticText *subscriptLabel = nullptr;
    wxCollapsiblePane *kindPane = nullptr;

private:
    void CreateControls();
    void ApplyMode();
    void OnListClick(wxCommandEvent &event);
    void OnListDoubleClick(wxCommandEvent &event);
    void OnCharHook(wxKeyEvent &event);
    // The window the picker was opened over that can own a lookup editor; null when none.
    wxPelgorLookupEditorHost *LookupEditorHost() const;
    void SetAllKinds(bool on);

    unsigned mode;
    bool subscripts;
    model_hnd model;
    wxString initialName, initialValue;
    wxString chosenName, extraText;
    std::function<bool(uint32_t)> leftOut;
    uint32_t symbol = UINT32_MAX;
    int64_t valueSlot = -1;
};
