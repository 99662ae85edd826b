// The text field in which an equation's expression is typed: a styled text control coloured
// by the engine's own scanner, with unknown names marked, whole-name double click, brace
// boxes, completion of causes and built-in functions, carried-over indentation, a red frame
// while empty, and editing keys of its own.
#pragma once

#include <wx/panel.h>
#include <wx/stc/stc.h>

#include <cstdint>
#include <vector>

class wxPelgorEquationTextHost;

class wxPelgorEquationEditor_TextControl : public wxPanel {
public:
    // One token of the last colouring pass: byte offsets [start, end) in the UTF-8 text
    // (start is where the previous token ended, so blanks before a token are in its
    // range) and the scanner's node_code.
    struct EqnFormatToken {
        uint32_t start;
        uint32_t end;
        uint32_t code;
    };

    // host may be null: no model, no edit block, and Escape does nothing.
    wxPelgorEquationEditor_TextControl(wxPelgorEquationTextHost *host, wxWindow *parent, bool plainUnknownMark,
                                       wxWindowID id = wxID_ANY, const wxPoint &pos = wxDefaultPosition,
                                       const wxSize &size = wxSize(400, 100), long style = 0,
                                       const wxString &name = wxS("stcwindow"));
    ~wxPelgorEquationEditor_TextControl() override;

    // Replaces the whole text; what was there before cannot be undone back.
    virtual void SetText(const wxString &text);
    wxStyledTextCtrl *GetTextControl() const { return m_stc; }
    // Red frame while the shown field is empty or at fault, else the panel's own colour.
    void UpdateBorderColour();
    // Marks the field as the one a check found an error in.
    void SetAtFault(bool atFault);
    bool IsAtFault() const { return m_atFault; }
    // Built-in functions completion offers: -100 every kind, else only that kind.
    void SetFunctionKindFilter(int kind) { m_functionKindFilter = kind; }
    // Takes up the equation font and display colours again.
    void DefineStyles();

    void AddToEqnFormatVector(unsigned start, unsigned end, unsigned code);
    void ClearEqnFormatVector() { m_formatTokens.clear(); }
    const std::vector<EqnFormatToken> &GetEqnFormatVector() const { return m_formatTokens; }

    static bool IsBraceCharacter(const wxString &text);
    // The brace next to the caret and its partner (-1 when unmatched); false when the
    // caret is at the end of the text or next to no brace.
    bool BraceAtCaret(int *brace, int *match) const;
    void UpdateBraceHighlight();
    // The completion list for typed: causes of the edited variable, then functions.
    void BuildAutoCompList(const wxString &typed, wxString &list);

    // Escape, Home and End with the Ctrl (Command) and Shift modifiers as pressed; true
    // when the key was handled and must not reach the control.
    static bool HandleNavigationKeys(wxStyledTextCtrl *stc, int keyCode, bool command, bool shift,
                                     wxPelgorEquationTextHost *host);

    // Indicators: unknown names, and the matched and unmatched brace boxes.
    static constexpr int unknown_name_indicator = 8;

private:
    void InitialiseStyledText();
    void RegisterAutoCompImages();
    void DefineStyle(const wxFont &font, int style, const wxColour &colour);
    void AddVariableCompletions(const wxString &typed, wxString &list);
    void AddFunctionCompletions(const wxString &typed, wxString &list);

    void OnDoubleClick(wxStyledTextEvent &event);
    void OnCharHook(wxKeyEvent &event);
    void OnCharAdded(wxStyledTextEvent &event);
    void OnStyleNeeded(wxStyledTextEvent &event);
    void OnKeyUp(wxKeyEvent &event);

    wxStyledTextCtrl *m_stc = nullptr;
    int m_functionKindFilter = -100;
    wxColour m_normalBorderColour;
    bool m_atFault = false;
    wxPelgorEquationTextHost *m_host = nullptr;  // not owned
    std::vector<EqnFormatToken> m_formatTokens;
    wxString m_typedWord;
    int m_braceIndicator = 10;
    int m_badBraceIndicator = 11;
    bool m_plainUnknownMark = false;
};
