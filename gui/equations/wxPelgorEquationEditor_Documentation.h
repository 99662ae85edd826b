// The documentation page of the equation editor: the variable's group (with new-group and
// edit-group buttons), its supplementary flag and its comment. The page hands its values to
// the frame's save path; only the group buttons change the model at once.
#pragma once

#include <set>

#include <wx/panel.h>

#include "gui/equations/wxPelgorEquationPanelHost.h"

class wxBitmapButton;
class wxCheckBox;
class wxChoice;
class wxItemContainer;
class wxStaticBox;
class wxPelgorRichTextEditBox;

class wxPelgorEquationEditor_Documentation : public wxPanel {
public:
    wxPelgorEquationEditor_Documentation(wxPelgorEquationTopHost *topWindow, wxPelgorEquationEditorHost *editor,
                                         wxWindow *parent);
    ~wxPelgorEquationEditor_Documentation() override;
    bool Create(wxWindow *parent);
    void CreateControls();

    // Fills the page from the model: the groups, and the variable's group, flag and comment.
    void Populate();
    void AddTextControls(std::set<wxWindow *> &windows);
    bool DoesATextControlHaveFocus() const;
    // The comment as stored: a rich-text comment comes back as it was loaded.
    wxString GetComment() const;
    int GetCommentLength() const;
    // The comment as UTF-8 into buffer (size bytes with the zero), cut at a whole character
    // when longer; the bytes written without the zero.
    int CopyComment(char *buffer, size_t size) const;
    bool GetDocumentationFlag() const;
    // The chosen group's display name.
    int GetGroupLength() const;
    int CopyGroup(char *buffer, size_t size) const;
    wxString GetGroup() const;

    // Refills first and second (each when given) with the model's groups in list order.
    static void FillGroupChoices(model_hnd model, wxItemContainer *first, wxItemContainer *second);
    // Asks for a group's name and comment (the group dialog refuses a name that is taken),
    // then renames the group named name (leading dots or not) or adds a new one, and stores
    // the comment when one is given. True when the model changed. editor, when given,
    // records a change of kind change_other.
    static bool EditOrAddGroup(wxString &name, wxString &comment, model_hnd model, wxPelgorEquationEditorHost *editor,
                               wxWindow *parent);
    // What EditOrAddGroup does with the dialog's answer: renames the group symbol existing
    // (0: adds a new group) to name with exactly one leading dot and stores comment unless
    // it is empty. False, changing nothing, for a name of dots alone or one that another
    // symbol has.
    static bool ApplyGroupEdit(uint32_t existing, const wxString &name, const wxString &comment, model_hnd model,
                               wxPelgorEquationEditorHost *editor);
    void EditGroup(wxString name, wxString comment);

    // For tests.
    wxChoice *GetGroupChoice() const { return m_groupChoice; }
    wxCheckBox *GetSupplementaryCheckBox() const { return m_supplementaryCheck; }
    wxPelgorRichTextEditBox *GetCommentBox() const { return m_commentBox; }

private:
    void OnGroupChoice(wxCommandEvent &event);
    void OnNewGroup(wxCommandEvent &event);
    void OnEditGroup(wxCommandEvent &event);
    void OnGroupsHelp(wxCommandEvent &event);
    void OnSupplementaryCheck(wxCommandEvent &event);
    void OnSupplementaryHelp(wxCommandEvent &event);
    void OnCommentTextChanged(wxCommandEvent &event);
    wxPelgorEquationTopHost *m_topWindow;
    wxPelgorRichTextEditBox *m_commentBox = nullptr;
    wxStaticBox *m_supplementaryBox = nullptr;
    wxCheckBox *m_supplementaryCheck = nullptr;
    wxBitmapButton *m_supplementaryHelp = nullptr;
    wxChoice *m_groupChoice = nullptr;
    wxPelgorEquationEditorHost *m_editor;
    bool m_populating = false;
};
