// The box in which a model's free texts (a variable's comment, the model notes) are edited:
// a rich-text control, with a formatting tool bar when asked for. Its content is either a
// rich-text XML document (beginning "<?xml") or plain text; the tool bar's check box says
// which one the box hands back.
#pragma once

#include <wx/aui/aui.h>
#include <wx/textctrl.h>
#include <wx/window.h>

class wxAuiToolBar;
class wxAuiToolBarEvent;
class wxCheckBox;
class wxRichTextCtrl;
class wxRichTextStyleSheet;

class wxPelgorRichTextEditBox : public wxWindow {
    wxDECLARE_DYNAMIC_CLASS(wxPelgorRichTextEditBox);

public:
    // Tool and list-menu command ids.
    enum {
        id_undo = 6465, id_redo = 6466, id_font = 6468, id_bold = 6469, id_italic = 6470, id_underline = 6471,
        id_strikethrough = 6472, id_list = 6473, id_bullets_dialog = 6474, id_numbered_selection = 6475,
        id_bulleted_selection = 6476, id_renumber = 6477, id_promote = 6478, id_demote = 6479,
        id_clear_list = 6480, id_align_left = 6481, id_centre = 6482, id_align_right = 6483,
        id_indent_less = 6484, id_indent_more = 6485, id_symbol = 6486, id_link = 6487, id_image = 6488
    };

    wxPelgorRichTextEditBox() = default;
    // rich: build the formatting tool bar and its mode check box. value: the control's
    // starting plain text (hosts pass "" and load the content afterwards).
    wxPelgorRichTextEditBox(wxWindow *parent, bool rich, wxWindowID id, const wxString &value,
                            const wxPoint &pos = wxDefaultPosition, const wxSize &size = wxDefaultSize,
                            long style = 0);
    ~wxPelgorRichTextEditBox() override;

    bool Create(wxWindow *parent, wxWindowID id, const wxPoint &pos, const wxSize &size, long style);
    void CreateControls();

    // Content whose first characters, after white space, are "<?xml" is loaded as a
    // rich-text document and ticks the check box; anything else is plain text and clears
    // it.
    virtual void SetContentString(const wxString &content);
    // The document as XML (UTF-8 declared) while the check box is ticked, else the plain
    // text.
    wxString GetContentString() const;
    // The control, so that a host can bind its own handlers (text changes) on it.
    wxRichTextCtrl *GetTextControl() const { return m_text; }
    bool HasFocus() const;
    wxAuiToolBar *GetToolBar() const { return m_toolBar; }
    wxCheckBox *GetModeCheckBox() const { return m_modeCheck; }
    wxRichTextStyleSheet *GetStyleSheet() const { return m_styleSheet; }

    // Enables the formatting tools exactly while the check box is ticked; the check box
    // itself stays enabled.
    void UpdateFormattingTools();
    // The list menu: its first item always, the list commands only with a selection.
    void BuildListMenu(wxMenu &menu) const;
    // The left indent of the insertion point's paragraph in tenths of a millimetre,
    // moved by step (100 or -100, never below 0); false when the style cannot be read.
    bool ChangeIndent(int step);

private:
    void CreateStyles();
    void OnModeCheck(wxCommandEvent &event);
    void OnTool(wxCommandEvent &event);
    void OnListDropDown(wxAuiToolBarEvent &event);
    void OnFont();
    void OnBulletsDialog();
    void OnSymbol();
    void OnLink();
    void OnImage();
    void OnURL(wxTextUrlEvent &event);

    wxAuiManager m_manager;
    wxAuiToolBar *m_toolBar = nullptr;
    wxRichTextCtrl *m_text = nullptr;
    wxString m_initialValue;
    bool m_rich = false;
    wxCheckBox *m_modeCheck = nullptr;
    wxRichTextStyleSheet *m_styleSheet = nullptr;
};
