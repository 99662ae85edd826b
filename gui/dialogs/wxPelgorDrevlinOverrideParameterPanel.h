// The editor of one element's live override: the element of the sketch object's variable,
// the kind of test input that replaces its equation in live runs, and the kind's numbers.
// Docked in the main window it applies every edit at once and asks for a live run; in the
// override dialog it writes only when the dialog's OK calls ReadOverrideFields.
#pragma once

#include <cstdint>
#include <string>

#include <wx/panel.h>

#include "engine/sim/test_inputs.h"
#include "gui/dialogs/override_kinds.h"
#include "gui/dialogs/wxPelgorDrevlinOverrideHost.h"

class wxChoice;
class wxFlexGridSizer;
class wxStaticBoxSizer;
class wxStaticText;
class wxTextCtrl;

class wxPelgorDrevlinOverrideParameterPanel : public wxPanel {
public:
    // applies: edits go to the engine as typed (the docked pane); false in the dialog.
    wxPelgorDrevlinOverrideParameterPanel(wxWindow *parent, wxPelgorDrevlinOverrideHost *host, bool applies,
                                          const wxPoint &pos = wxDefaultPosition);

    // Shows the override of object index's variable (0: the sketch's selected object); with
    // from_element_choice the object stays and the element is the element choice's.
    void PopulateFromSketchObject(int index, bool from_element_choice);
    // Writes the chosen kind and its readable fields into the element's override. False
    // without an overridable element.
    bool ReadOverrideFields();
    // The override being edited as the panel holds it; false without an element.
    bool GetEntry(tag_test_input_entry *out) const;
    int GetObjectIndex() const { return m_object; }
    int GetKindItem() const;
    wxString GetMessageLine() const;
    wxTextCtrl *GetField(int kind_item, int row) const;
    wxChoice *GetKindChoice() const { return m_kindChoice; }
    wxChoice *GetElementChoice() const { return m_elementChoice; }

private:
    void CreateControls();
    void ShowOverrideRows(int item, bool from_entry);
    void UpdateRowLabels();
    void UpdateKindControls();
    void ValidateOverride();
    void ApplyOverride();
    tag_override_basis Basis() const;
    wxString RowLabel(const tag_override_row &row) const;

    void OnKindChoice(wxCommandEvent &event);
    void OnElementChoice(wxCommandEvent &event);
    void OnParameterText(wxCommandEvent &event);
    void OnFieldCharHook(wxKeyEvent &event);
    void OnFieldKillFocus(wxFocusEvent &event);

    wxPelgorDrevlinOverrideHost *m_host;
    bool m_applies;
    int m_object = -1;
    uint32_t m_symbol = 0;    // 0: the object is no overridable variable
    int64_t m_firstSlot = -1;
    int64_t m_slot = -1;
    tag_test_input_entry m_entry{};  // the element's override, written back on every apply
    bool m_showing = false;          // fields are being filled: their text events apply nothing

    wxTextCtrl *m_fields[n_override_fields] = {};
    wxStaticText *m_labels[n_override_fields] = {};
    wxStaticText *m_messageLine = nullptr;
    wxStaticText *m_elementLabel = nullptr;
    wxChoice *m_elementChoice = nullptr;
    wxStaticText *m_kindLabel = nullptr;
    wxChoice *m_kindChoice = nullptr;
    wxFlexGridSizer *m_grid = nullptr;
    wxStaticBoxSizer *m_box = nullptr;
    bool m_defaultsShown[n_override_kinds] = {};
    wxString m_variableText, m_variableUnits, m_timeUnits;
};
