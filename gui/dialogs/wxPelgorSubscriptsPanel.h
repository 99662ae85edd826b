// The subscripts pane: the subscript families of the current model, the ranges and
// elements of the chosen family, and its active elements (the ones outputs and listings
// show). It sets and clears the active bit of element symbols directly; new and edited
// ranges go through the range dialog (subscript_range_edits.cpp).
#pragma once

#include <cstdint>
#include <vector>

#include <wx/window.h>

#include "engine/model/model_block.h"

class wxButton;
class wxListBox;
class wxStaticText;
class wxPelgorSubscriptsHost;

class wxPelgorSubscriptsPanel : public wxWindow {
public:
    // mode 1: a docking pane of the main window (no close button); 0: a free-standing panel
    // whose close button closes its parent.
    wxPelgorSubscriptsPanel(wxWindow *parent, wxPelgorSubscriptsHost *host, int mode);

    // Refills the three lists from the model.
    void PopulateFamilies();
    // The number of families; 1 or more means the model has subscript families.
    int ForwardToList() const;

    // Range edits through the range dialog: 16 when nothing was made or changed, 1 when a
    // range was made or changed (an undo point is recorded then).
    static int OnNewFamButton(wxWindow *parent, wxPelgorSubscriptsHost *host, wxButton *button);
    static int OnEditFamButton(wxWindow *parent, wxPelgorSubscriptsHost *host, uint32_t range);
    // The range dialog on an existing range; undoKey names the undo point of a change.
    static int EditRange(wxWindow *parent, wxPelgorSubscriptsHost *host, uint32_t range, long undoKey);

    // The actions behind the lists and buttons, for the handlers and for tests.
    void SelectFamily(int index);
    void PressRange(int index) { m_pressedIndex = index; }
    void OnSubSelect();
    void OnSubDClick();
    void OnActivateButton();
    void OnDeactivateButton();
    void OnActiveDClick(int position);
    void OnClearActiveButton();
    void UpdateButtons();

    wxListBox *GetFamilyList() const { return m_familyList; }
    wxListBox *GetRangeList() const { return m_rangeList; }
    wxListBox *GetActiveList() const { return m_activeList; }
    wxStaticText *GetActiveLabel() const { return m_activeLabel; }
    wxButton *GetNewRangeButton() const { return m_newRange; }
    wxButton *GetEditRangeButton() const { return m_editRange; }
    static int RememberedFamily();

private:
    void CreateControls();
    void OnFamilySelect();
    void SetActiveLabel(int active, int count);
    // The record of the selected family; null (with a failed assertion) when it has none.
    const uint32_t *FamilyRecord(const char *operation);
    // Walks the selected family in record order, activating or deactivating each element
    // for which change returns +1 or -1, and ends as every change of active elements does.
    template <typename F>
    void WalkFamily(const char *operation, F change);
    void SetActive(uint32_t element, bool active, int position);
    void EditFamily();
    void OnEditRangeButton();

    wxPelgorSubscriptsHost *m_host;
    int m_mode;
    std::vector<uint32_t> m_families, m_ranges, m_actives;
    wxListBox *m_familyList = nullptr;
    wxListBox *m_rangeList = nullptr;
    wxListBox *m_activeList = nullptr;
    wxStaticText *m_activeLabel = nullptr;
    wxButton *m_editFamily = nullptr;
    wxButton *m_newFamily = nullptr;
    wxButton *m_editRange = nullptr;
    wxButton *m_newRange = nullptr;
    wxButton *m_close = nullptr;
    // the range-list item of the last press; -1 before any and for a press on no item
    int m_pressedIndex = -1;
    bool m_hasSubRanges = false;
};
