// The floating editor of one sketch comment, picture object or on-sketch control: its text,
// the appearance it shares with variable words, its two arrow-junction flags, its clip-art
// picture and what a click on it does. Every edit goes into the record at once; typing and
// link changes are taken back as one undo point "comment" when the editor closes.
#pragma once

#include <cstdint>

#include "gui/sketch/wxPelgorSketchObjectDialogBase.h"

class wxBoxSizer;

// Picture choice items: item i is picture number i up to 32, i + 16 from 33 on (the numbers
// 33 to 48 are no clip art a user picks).
constexpr int clipart_item_count = 40;
int clipart_picture_number(int item);
int clipart_item_of(uint32_t picture_number);

class wxPelgorCommentEditor : public wxPelgorSketchObjectDialogBase {
public:
    explicit wxPelgorCommentEditor(wxPelgorObjectPaneHost *host);
    bool Create(wxWindow *parent, wxWindowID id, const wxPoint &position, const wxSize &size, long style);

    // Points the editor at object index of the shown view. A new object (just placed by a
    // tool) gets its starting text, stored without counting as an edit.
    void Populate(tag_model_window_part *part, uint32_t index, bool new_object);
    uint32_t Repopulate() override;
    void UpdateCommentString() override;

    void OnClose(wxCloseEvent &event) override;
    void OnDestroy(wxWindowDestroyEvent &) override {}
    void ApplyChanges() override {}

    // The controls tests drive.
    wxTextCtrl *GetTextBox() const { return m_objectText; }
    wxChoice *GetActionChoice() const { return m_onClickChoice; }
    wxTextCtrl *GetArgumentBox() const { return m_onClickArgument; }
    wxBitmapComboBox *GetClipartChoice() const { return m_clipartChoice; }
    wxCheckBox *GetJunctionBoxA() const { return m_junctionA; }
    wxCheckBox *GetJunctionBoxB() const { return m_junctionB; }

protected:
    void GetControlProperties(int kind, int action, bool &noPicture, bool &hasAction, bool &hasTarget,
                              bool &hasText) override;

private:
    void CreateControls();
    void CreateOnClickedControls(wxWindow *parent, wxBoxSizer *sizer);
    void PopulateClipart(bool picture_object);
    void PopulateOnClickedPanel(const tag_node_object *record);
    void UpdateOnClickedArgumentLabel();
    // The action the choice shows: for a comment -1 (none) to 5, for a control its action.
    int SelectedAction() const;
    void ClosePanel();

    void OnArrowJunction(wxCommandEvent &event);
    void OnClipart(wxCommandEvent &event);
    void OnCloseButton(wxCommandEvent &event);
    void OnOnClickedActionChoice(wxCommandEvent &event);
    void OnOnClickedListButton(wxCommandEvent &event);
    void PickOnClickedView();
    void PickOnClickedFile();
    void PickOnClickedURL();
    // Controls: the variable a control is bound to (a radio button keeps its "=value"), and
    // the subscript range whose elements a choice or list shows.
    void PickOnClickedVariable(bool with_value);
    void PickOnClickedRange();

    bool m_newObject = false;
    bool m_textChanged = false;  // typing or a link change since Populate: no undo point of its own yet
    bool m_filling = false;      // set while Populate fills the controls
    bool m_targetEntry = false;  // the record holds a target link: its entry is shown
    wxCheckBox *m_junctionA = nullptr;
    wxCheckBox *m_junctionB = nullptr;
};
