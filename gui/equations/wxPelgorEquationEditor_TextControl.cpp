// The equation text field: construction, its keys and double click, the empty-field frame,
// the colouring pass over the engine scanner's tokens, the brace boxes and the completion
// list.
#include "gui/equations/wxPelgorEquationEditor_TextControl.h"

#include <wx/sizer.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

#include "engine/edit/equation_tokens.h"
#include "engine/model/builtin_table.h"
#include "engine/model/display_names.h"
#include "engine/model/edit_block.h"
#include "engine/model/node_codes.h"
#include "engine/model/symbol_table.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/text_path.h"
#include "gui/app_support/draw_helpers.h"
#include "gui/app_support/resource_archive.h"
#include "gui/app_support/resource_loaders.h"
#include "gui/equations/equation_font.h"
#include "gui/equations/name_bounds_at.h"
#include "gui/equations/wxPelgorEquationTextHost.h"

namespace {

constexpr int past_the_end = 2147483647;  // the control clamps it to the end of the text
constexpr int completion_image_size = 10;
// These numbers are both indexes into the array in RegisterAutoCompImages and the picture ids
// written after the "?" in each list entry, so a change here must keep the two sides in step.
constexpr int function_image = 0;
constexpr int variable_image = 1;
// Equals the header's initial value for the filter; -100 must stay distinct from every kind that
// function_table_flag can return.
constexpr int kind_every_function = -100;

const wxColour purple(111, 0, 138);
const wxColour slate_grey(47, 79, 79);
const wxColour teal(0, 128, 128);

// Token codes drawn in a colour of their own; every other named code is drawn black.
const int purple_codes[] = {8,  15, 28, 29, 31, 41, 42, 51, 53,  54,  55,  56,  64,  70,  71,  73,  74,  77,
                            78, 79, 80, 81, 82, 83, 84, 85, 90, 143, 147, 148, 158, 159, 160, 180, 181, 182};
// Fails the build when a code is added or dropped without the count being changed on purpose.
static_assert(std::size(purple_codes) == 36);
const int slate_grey_codes[] = {22, 23, 24, 131, 132, 161};
static_assert(std::size(slate_grey_codes) == 6);

model_hnd host_model(wxPelgorEquationTextHost *host) { return host ? host->GetCurrentModel() : nullptr; }

// Returns 0 for no model, an empty name or a failed lookup, so callers need a single test. The
// UTF-8 copy is held in a local because find_symbol is given a pointer into it.
uint32_t symbol_of(model_hnd model, const wxString &name)
{
    if (!model || name.empty()) return 0;
    std::string utf8(name.utf8_str());
    return find_symbol(model, utf8.data(), 0);
}

bool starts_with_nocase(const wxString &text, const wxString &prefix)
{
    // The length test comes first so that a text shorter than the prefix fails outright. "Step"
    // with the prefix "st" compares "St" to "st" and matches; an empty prefix would match every
    // text.
    return text.length() >= prefix.length() && text.Left(prefix.length()).CmpNoCase(prefix) == 0;
}

}  // namespace

wxPelgorEquationEditor_TextControl::wxPelgorEquationEditor_TextControl(wxPelgorEquationTextHost *host,
                                                                       wxWindow *parent, bool plainUnknownMark,
                                                                       wxWindowID id, const wxPoint &pos,
                                                                       const wxSize &size, long style,
                                                                       const wxString &name)
    : wxPanel(parent, id, pos, size, style, name)
{
    auto *sizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(sizer);
    m_stc = new wxStyledTextCtrl(this, wxID_ANY, wxDefaultPosition, size, 0, wxS("stcwindow"));
    // the 1-pixel gap shows the panel's colour: the empty-field frame
    sizer->Add(m_stc, 1, wxEXPAND | wxALL, 1);

    m_plainUnknownMark = plainUnknownMark;
    // Must be read before the first UpdateBorderColour, which may turn the background red; read
    // later, red could be kept as the normal colour.
    m_normalBorderColour = GetBackgroundColour();
    m_functionKindFilter = kind_every_function;
    m_host = host;

    // With this code page the control's positions are UTF-8 byte offsets, which is what lets token
    // offsets, selections and styling ranges be used together without conversion.
    m_stc->SetCodePage(wxSTC_CP_UTF8);
    m_stc->SetUseTabs(false);
    m_stc->SetTabWidth(4);
    m_stc->SetMarginWidth(0, 0);
    InitialiseStyledText();
    m_stc->Bind(wxEVT_STC_DOUBLECLICK, &wxPelgorEquationEditor_TextControl::OnDoubleClick, this);
    UpdateBorderColour();
    sizer->SetSizeHints(this);
}

wxPelgorEquationEditor_TextControl::~wxPelgorEquationEditor_TextControl() = default;

void wxPelgorEquationEditor_TextControl::InitialiseStyledText()
{
    RegisterAutoCompImages();
    // The container lexer makes the control ask for colours through the style-needed event instead
    // of colouring the text itself; OnStyleNeeded depends on it.
    m_stc->SetLexer(wxSTC_LEX_CONTAINER);
    DefineStyles();
    // Indicator numbers are shared across the control: 8 marks unknown names, 10 and 11 the brace
    // boxes. A new indicator needs a number of its own.
    m_braceIndicator = 10;
    m_stc->IndicatorSetForeground(m_braceIndicator, *wxBLACK);
    m_stc->IndicatorSetStyle(m_braceIndicator, wxSTC_INDIC_ROUNDBOX);
    m_badBraceIndicator = 11;
    m_stc->IndicatorSetForeground(m_badBraceIndicator, wxColour(255, 0, 0));
    m_stc->IndicatorSetStyle(m_badBraceIndicator, wxSTC_INDIC_ROUNDBOX);

    // These three are bound on the panel and not on the inner control: styled text events and the
    // character hook travel up from the child. The hook also arrives before the control acts on
    // the key, so OnCharHook can take it away.
    Bind(wxEVT_STC_STYLENEEDED, &wxPelgorEquationEditor_TextControl::OnStyleNeeded, this);
    Bind(wxEVT_CHAR_HOOK, &wxPelgorEquationEditor_TextControl::OnCharHook, this);
    Bind(wxEVT_STC_CHARADDED, &wxPelgorEquationEditor_TextControl::OnCharAdded, this);
    // Key events do not travel up to the panel: take the inner control's own.
    m_stc->Bind(wxEVT_KEY_UP, &wxPelgorEquationEditor_TextControl::OnKeyUp, this);
    // the completion list is a window of its own: it goes when the field loses the focus
    m_stc->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent &event) {
        if (m_stc->AutoCompActive()) m_stc->AutoCompCancel();
        // Skipping lets the control do its own work on losing the focus, such as hiding the caret.
        event.Skip();
    });
}

void wxPelgorEquationEditor_TextControl::SetText(const wxString &text)
{
    m_stc->SetValue(text);
    // Without this, Undo would bring back the text of whatever the field held earlier.
    m_stc->EmptyUndoBuffer();
    UpdateBorderColour();
}

void wxPelgorEquationEditor_TextControl::UpdateBorderColour()
{
    bool empty = m_stc->GetValue().empty();
    // The conditional applies to the whole "or": a fault gives red whether or not there is text,
    // while emptiness counts just when the control is on the screen. An empty field in a hidden
    // page therefore keeps the normal colour.
    SetBackgroundColour((empty && m_stc->IsShownOnScreen()) || m_atFault ? get_display_colour(wxColour(255, 0, 0))
                                                                         : m_normalBorderColour);
    Refresh(true);
}

void wxPelgorEquationEditor_TextControl::SetAtFault(bool atFault)
{
    if (m_atFault == atFault) return;
    m_atFault = atFault;
    UpdateBorderColour();
}

// ---- keys and mouse ----

void wxPelgorEquationEditor_TextControl::OnDoubleClick(wxStyledTextEvent &event)
{
    int pos = event.GetPosition();
    int line = m_stc->LineFromPosition(pos);
    int line_start = m_stc->PositionFromLine(line);
    // Positions count UTF-8 bytes, so the column is a byte offset into the line.
    std::string utf8(m_stc->GetLine(line).utf8_str());
    // The lookup starts one byte before the reported position. For position 7 in a line starting
    // at 5 the column is 1; at the line's first position the result is -1, raised to 0.
    int column = pos - line_start - 1;
    if (column < 0) column = 0;
    int start = 0, end = 0;
    name_bounds_at(utf8.c_str(), column, static_cast<int>(utf8.size()), &start, &end);
    int a = line_start + start, b = line_start + end;
    // The range is selected when it is not empty and names a symbol of the current model.
    // Otherwise, and also without a model, the event is skipped and the double click goes on as
    // usual.
    if (b > a && symbol_of(host_model(m_host), m_stc->GetTextRange(a, b))) {
        m_stc->SetSelection(a, b);
        return;
    }
    event.Skip();
}

bool wxPelgorEquationEditor_TextControl::HandleNavigationKeys(wxStyledTextCtrl *stc, int keyCode, bool command,
                                                              bool shift, wxPelgorEquationTextHost *host)
{
    switch (keyCode) {
    case WXK_ESCAPE:
        // an open completion list is all that Escape closes
        if (stc->AutoCompActive()) {
            stc->AutoCompCancel();
            return true;
        }
        if (host) host->CloseEquationEditorPanel();
        // Escape counts as handled even without a host, so it does not reach the control.
        return true;
    case WXK_HOME:
    case WXK_NUMPAD_HOME: {
        // The caret is saved first because Home moves it, and the selections below need the place
        // where it stood.
        int p = stc->GetCurrentPos();
        if (command && shift) {
            stc->Home();
            stc->SetSelection(0, p);
            return true;
        }
        if (command) {
            stc->GotoPos(0);
            return true;
        }
        if (shift) {
            stc->Home();
            // GetCurrentPos now gives the line start, since Home has just run; the selection spans
            // from there to the saved position. Swapping the two calls would select nothing.
            stc->SetSelection(stc->GetCurrentPos(), p);
            return true;
        }
        stc->Home();
        // Plain Home returns false although the caret has moved, so the key still goes on to the
        // control.
        return false;
    }
    case WXK_END:
    case WXK_NUMPAD_END: {
        int p = stc->GetCurrentPos();
        if (command && shift) {
            stc->GotoPos(past_the_end);
            stc->SetSelection(p, past_the_end);
            return true;
        }
        if (command) {
            stc->GotoPos(past_the_end);
            return true;
        }
        // Plain End and Shift+End are left to the control's own key handling.
        return false;
    }
    default:
        return false;
    }
}

void wxPelgorEquationEditor_TextControl::OnCharHook(wxKeyEvent &event)
{
    int key = event.GetKeyCode();
    // The modifiers held when the key was pressed, not when the event is handled: the
    // keyboard may have been released by then (fast typing, scripted keys).
    bool command = event.ControlDown();
    // Navigation keys come first. Each return without Skip uses up the key; whatever reaches the
    // Skip at the end, ordinary typing included, goes on to the control.
    if (HandleNavigationKeys(m_stc, key, command, event.ShiftDown(), m_host)) return;
    if (key == WXK_DELETE || key == WXK_NUMPAD_DELETE) {
        // Deletes the selection, or the character after the caret when nothing is selected. No
        // modifier is tested, so Delete with Ctrl or Shift does the same.
        m_stc->Clear();
        return;
    }
    if (command) {
        switch (key) {
        case 'A': case 'a': m_stc->SelectAll(); return;
        case 'C': case 'c': m_stc->Copy(); return;
        case 'V': case 'v': m_stc->Paste(); return;
        case 'X': case 'x': m_stc->Cut(); return;
        case 'Y': case 'y': m_stc->Redo(); return;
        case 'Z': case 'z': m_stc->Undo(); return;  // Shift+Z undoes too
        default: break;
        }
    }
    event.Skip();
}

void wxPelgorEquationEditor_TextControl::OnCharAdded(wxStyledTextEvent &event)
{
    int c = event.GetKey();
    if (c == '\n' || c == '\r') {
        // The line break is already in the text, so the caret's line is the new one and the line
        // above supplies the indentation. After a line indented by 4, the new line gets 4 and the
        // caret is put behind them. The amount is set, not added, so running this for both
        // characters of a two-character line end does no harm.
        int line = m_stc->LineFromPosition(m_stc->GetCurrentPos());
        if (line < 1) return;
        int indent = m_stc->GetLineIndentation(line - 1);
        if (indent == 0) return;
        m_stc->SetLineIndentation(line, indent);
        m_stc->GotoPos(m_stc->GetLineIndentPosition(line));
        return;
    }
    int pos = m_stc->GetCurrentPos();
    // With the caret between "st" and "ep", the word start lies 2 bytes back and the whole word is
    // "step". The list is built from "step", while AutoCompShow is given 2.
    int word_start = m_stc->WordStartPosition(pos, true);
    m_typedWord = m_stc->GetTextRange(word_start, m_stc->WordEndPosition(pos, true));
    m_typedWord.Trim(true).Trim(false);
    // Typing a blank or another character outside words leaves nothing to complete.
    if (m_typedWord.empty()) return;
    wxString list;
    BuildAutoCompList(m_typedWord, list);
    if (list.empty()) return;
    // an empty entry after the last separator crashes the toolkit's list
    list.RemoveLast();
    // The list is chosen by the whole word, but the control matches what lies before the
    // caret: given the whole word's length it would compare the wrong characters and close.
    m_stc->AutoCompShow(pos - word_start, list);
}

void wxPelgorEquationEditor_TextControl::OnKeyUp(wxKeyEvent &)
{
    // The key's release comes after the control has acted on it, so the caret already stands at
    // its new place.
    UpdateBraceHighlight();
}

// ---- styling ----

void wxPelgorEquationEditor_TextControl::AddToEqnFormatVector(unsigned start, unsigned end, unsigned code)
{
    m_formatTokens.push_back({start, end, code});
}

void wxPelgorEquationEditor_TextControl::OnStyleNeeded(wxStyledTextEvent &event)
{
    wxStyledTextCtrl *stc = m_stc;
    // The whole text is scanned on every request, not just the range the control asks for, since
    // an edit can change how later text is read, as an opened comment does.
    std::string text(stc->GetValue().utf8_str());
    ClearEqnFormatVector();
    {
        // The reader classifies names without entering them into any model, and puts back
        // every scanner field of GV when it ends.
        equation_token_reader reader(text.c_str());
        const char *base = reader.text().data();
        unsigned start = 0;
        for (;;) {
            tag_equation_token token = reader.next();
            if (token.code == 0) break;
            // the scanner's cursor stands just past the token (a comment's closing brace
            // included), even where the token's kept characters are shortened
            size_t end = text_path.cursor >= base && text_path.cursor <= base + text.size() ? size_t(text_path.cursor - base) : token.end;
            // A bad token is not recorded, but the start still moves past it, so its bytes keep
            // the base style laid down below and do not become part of the next token.
            if (token.code != BAD_TOKEN) AddToEqnFormatVector(start, static_cast<unsigned>(end), token.code);
            // The next range begins where this one ended. In "a + b" the ranges are [0,1), [1,3)
            // and [3,5), the blank in front belonging to the token after it.
            start = static_cast<unsigned>(end);
        }
    }

    stc->Freeze();
    int length = stc->GetLength();
    stc->SetIndicatorCurrent(unknown_name_indicator);
    // Marks from the last pass are cleared over the whole text; a name that has since become known
    // would otherwise stay marked.
    stc->IndicatorClearRange(0, length);
    stc->StartStyling(0);
    // Base coat for bytes that no recorded token covers, bad tokens among them. It also covers the
    // whole text when there are no tokens.
    stc->SetStyling(length, NAME);
    model_hnd model = host_model(m_host);
    unsigned last_end = 0;
    for (const EqnFormatToken &token : m_formatTokens) {
        // Scanner codes serve directly as style numbers, matching the styles that DefineStyles
        // sets up.
        int style = static_cast<int>(token.code);
        if (token.code == LEFT_PAREN || token.code == RIGHT_PAREN) {
            // Both halves of a pair take one style because the control's BraceMatch pairs braces
            // of equal style; with two styles, BraceAtCaret would find no partner. It also keeps a
            // parenthesis inside a comment from pairing with one outside. The brackets below
            // follow the same rule.
            style = LEFT_PAREN;
        } else if (token.code == LEFT_BRACKET || token.code == RIGHT_BRACKET) {
            style = LEFT_BRACKET;
        } else if (token.code == NAME) {
            wxString name = wxString::FromUTF8(text.data() + token.start, token.end - token.start);
            // The token's range may begin with blanks, which would make the lookup fail.
            name.Trim(true).Trim(false);
            uint32_t symbol = symbol_of(model, name);
            if (symbol) {
                uint8_t type = reinterpret_cast<tag_sym_entry *>(model_ptr(model, symbol))->type;
                // Symbols of these two types are drawn in the style of their type's number; every
                // other known symbol keeps the name style.
                style = type == FCONST || type == FVAR ? int(type) : int(NAME);
            } else if (name.length() > 2 && name.StartsWith(wxS("\"")) && name.EndsWith(wxS("\""))) {
                // The model is asked first, so a quoted name that it knows is not treated as a
                // literal. Quoted text needs at least one character inside: "a" in quotes has
                // length 3 and passes, a bare pair of quotes has length 2 and is marked as
                // unknown.
                style = LITERAL;
            } else {
                // Without a model every lookup gives 0, so each name that is not a quoted literal
                // is marked here. The style stays that of a name; the indicator is drawn on top.
                stc->IndicatorSetStyle(unknown_name_indicator, m_plainUnknownMark ? wxSTC_INDIC_PLAIN : wxSTC_INDIC_SQUIGGLE);
                stc->IndicatorSetForeground(unknown_name_indicator, teal);
                stc->SetIndicatorCurrent(unknown_name_indicator);
                stc->IndicatorFillRange(token.start, token.end - token.start);
            }
        }
        stc->StartStyling(token.start);
        stc->SetStyling(token.end - token.start, style);
        last_end = token.end;
    }
    if (!m_formatTokens.empty() && last_end < static_cast<unsigned>(length)) {
        // Each StartStyling moves back the point up to which the control counts the text as
        // styled. Styling the tail brings that point to the end again; otherwise the control would
        // see the rest as still to be coloured.
        stc->StartStyling(last_end);
        stc->SetStyling(length - last_end, NAME);
    }
    event.Skip();
    stc->Thaw();
}

void wxPelgorEquationEditor_TextControl::DefineStyle(const wxFont &font, int style, const wxColour &colour)
{
    // Face and size come from the record itself, never from what the toolkit matched;
    // an equation never shows bold.
    const yfont &record = equation_font();
    m_stc->StyleSetFaceName(style, wxString::FromUTF8(record.face));
    m_stc->StyleSetSize(style, record.size);
    // Italic and underline are what this method takes from the font passed in.
    m_stc->StyleSetItalic(style, font.GetStyle() == wxFONTSTYLE_ITALIC);
    m_stc->StyleSetUnderline(style, font.GetUnderlined());
    m_stc->StyleSetForeground(style, colour);
    m_stc->StyleSetCharacterSet(style, wxSTC_CHARSET_DEFAULT);
    m_stc->StyleSetBold(style, false);
}

void wxPelgorEquationEditor_TextControl::DefineStyles()
{
    // Must run first: it resets every style to the default one and would wipe out all that is set
    // below.
    m_stc->StyleClearAll();
    const yfont &record = equation_font();
    wxFontInfo info(record.size);
    info.Family(wxFONTFAMILY_TELETYPE).FaceName(wxString::FromUTF8(record.face));
    info.Bold(record.style & font_bold).Underlined(record.style & font_underline);
    info.Italic(record.style & font_italic).Strikethrough(record.style & font_strikeout);
    wxFont font(info);

    wxColour text = get_display_colour(colour_from_packed(record.colour));
    wxColour paper = get_display_colour(*wxWHITE);
    // This gives every style the record's text colour and the paper colour; the loop over the
    // scanner codes then recolours the named ones. The control's predefined styles, 32 to 39, lie
    // in this range too and get the same font and paper.
    for (int style = 1; style <= 254; style++) {
        m_stc->StyleSetBackground(style, paper);
        m_stc->StyleSetForeground(style, text);
        DefineStyle(font, style, text);
    }
    m_stc->SetSelForeground(true, get_display_colour(*wxWHITE));
    m_stc->SetSelBackground(true, get_display_colour(wxColour(0, 120, 215)));
    m_stc->SetCaretForeground(wxColour(255, 0, 0));
    m_stc->SetCaretWidth(3);
    m_stc->SetCaretStyle(wxSTC_CARETSTYLE_LINE);
    DefineStyle(font, 0, text);
    m_stc->SetMarginWidth(0, 0);
    // Long equations wrap at words, which is why the horizontal scroll bar can be switched off.
    m_stc->SetWrapMode(wxSTC_WRAP_WORD);
    m_stc->SetUseHorizontalScrollBar(false);
    // Must follow the DefineStyle call for style 0, which has just set the record's colour.
    m_stc->StyleSetForeground(0, *wxBLACK);

    for (int code = 1; code <= 255; code++) {
        // A code with an empty name keeps the colours it already has.
        if (!*node_code_name(code)) continue;
        wxColour colour = *wxBLACK;
        // Later assignments win: black gives way to the two lists, and those to the four single
        // codes tested last.
        for (int c : purple_codes) if (c == code) colour = purple;
        for (int c : slate_grey_codes) if (c == code) colour = slate_grey;
        if (code == NAME) colour = wxColour(0, 0, 255);
        if (code == COMMENT) colour = wxColour(0, 128, 0);
        if (code == LITERAL) colour = wxColour(163, 21, 21);
        if (code == EXCLAIM) colour = wxColour(255, 0, 0);
        DefineStyle(font, code, colour);
    }
}

// ---- braces ----

bool wxPelgorEquationEditor_TextControl::IsBraceCharacter(const wxString &text)
{
    // An empty string is no brace; BraceAtCaret relies on this when the caret is at position 0 and
    // nothing lies before it.
    return text == wxS("[") || text == wxS("]") || text == wxS("(") || text == wxS(")") || text == wxS("{") ||
           text == wxS("}");
}

bool wxPelgorEquationEditor_TextControl::BraceAtCaret(int *brace, int *match) const
{
    int p = m_stc->GetCurrentPos();
    int length = m_stc->GetLength();
    // at the very end no brace is looked at, even a ")" just before the caret
    if (p >= length) return false;
    // PositionAfter steps over a whole character, so a multi-byte one is not cut in half.
    wxString after = m_stc->GetTextRange(p, m_stc->PositionAfter(p));
    wxString before = p > 0 ? m_stc->GetTextRange(m_stc->PositionBefore(p), p) : wxString();
    if (!IsBraceCharacter(before) && !IsBraceCharacter(after)) return false;
    // the brace before the caret wins when both sides hold one
    int q = IsBraceCharacter(before) ? p - 1 : p;
    // In "(a)" with the caret at 1, the brace before it is at 0 and its partner at 2. With the
    // caret at 2, the brace after it is taken, 2, and its partner is 0.
    int m = m_stc->BraceMatch(q, 0);
    *brace = std::max(0, q);
    *match = m == wxSTC_INVALID_POSITION ? m : std::min(length, m);
    return true;
}

void wxPelgorEquationEditor_TextControl::UpdateBraceHighlight()
{
    // Three outcomes: a pair gets both positions, a lone brace the bad mark, and no brace clears
    // both. In "(a" with the caret at 1 the brace is 0 and the partner -1, so the bad mark is
    // used.
    int brace = 0, match = 0;
    bool shown = BraceAtCaret(&brace, &match);
    if (shown && match != wxSTC_INVALID_POSITION) m_stc->BraceHighlight(brace, match);
    else if (shown) m_stc->BraceBadLight(brace);
    // Nothing near the caret: the boxes drawn last go, not just their indicator drawing.
    else m_stc->BraceHighlight(wxSTC_INVALID_POSITION, wxSTC_INVALID_POSITION);
    // The flag chooses whether the marks are drawn with the indicators set up in
    // InitialiseStyledText, black for a pair and red for a lone brace.
    m_stc->BraceBadLightIndicator(shown, m_badBraceIndicator);
    m_stc->BraceHighlightIndicator(shown, m_braceIndicator);
    Refresh();
}

// ---- completion ----

void wxPelgorEquationEditor_TextControl::RegisterAutoCompImages()
{
    wxBitmap images[5];
    images[function_image] = LoadSvgBitmap(wxS("function.svg"), completion_image_size, completion_image_size);
    const wxString icons[] = {wxS("causes_tree.svg"), wxS("causes_tree.svg"), wxS("subscript.svg"),
                              wxS("square_bracket.svg")};
    for (int i = 0; i < 4; i++) {
        wxIcon icon = LoadSvgIcon(icons[i], completion_image_size);
        // Shifted by one because id 0 is the function picture; the four icons take ids 1 to 4.
        if (icon.IsOk()) images[i + 1].CopyFromIcon(icon);
    }
    for (int id = 0; id < 5; id++)
    {
        // a missing picture leaves a blank one: every id the list names must be registered
        if (!images[id].IsOk()) {
            wxImage blank(completion_image_size, completion_image_size);
            blank.InitAlpha();
            // One alpha byte for each pixel, 100 in all; zero makes the picture fully transparent.
            memset(blank.GetAlpha(), 0, completion_image_size * completion_image_size);
            images[id] = wxBitmap(blank);
        }
        m_stc->RegisterImage(id, images[id]);
    }
    // Matches the comparison in starts_with_nocase; a case-sensitive control would reject entries
    // that the list builders had accepted.
    m_stc->AutoCompSetIgnoreCase(true);
    m_stc->AutoCompSetCaseInsensitiveBehaviour(wxSTC_CASEINSENSITIVEBEHAVIOUR_IGNORECASE);
    // The control's default separator is a blank, which would split function entries, as these
    // contain blanks before and after their arguments.
    m_stc->AutoCompSetSeparator(';');
    // causes first, then functions: the list is not sorted as a whole
    m_stc->AutoCompSetOrder(wxSTC_ORDER_CUSTOM);
}

void wxPelgorEquationEditor_TextControl::BuildAutoCompList(const wxString &typed, wxString &list)
{
    // Both calls append to the list without clearing it, so the caller passes an empty one, and
    // their order is the order shown. Every entry ends in the separator, the last of which
    // OnCharAdded removes.
    AddVariableCompletions(typed, list);
    AddFunctionCompletions(typed, list);
}

void wxPelgorEquationEditor_TextControl::AddVariableCompletions(const wxString &typed, wxString &list)
{
    // Without a host the block is null; the test on the head below ends the method before m_host
    // is used again.
    tag_hblk_head **block = m_host ? m_host->GetEditBlock() : nullptr;
    tag_seq_head *head = seq_head(block);
    if (!head || !head->model) return;
    model_hnd model = head->model;
    uint32_t count = head->uses_count;
    uint32_t uses = head->uses;
    // A negative type or 4 starts at entry 0 whatever the number of equations. For other types,
    // two or more equations also start at 0, and fewer start at 1.
    int type = m_host->GetEquationTypeInteger();
    // with one equation the list's first entry, the variable itself, is not offered
    uint32_t first = type < 0 || type == 4 ? 0 : (head->neq > 1 ? 0 : 1);
    wxString suffix = wxString::Format(wxS("?%d;"), variable_image);
    for (uint32_t i = first; i < count; i++) {
        uint32_t symbol = seq_word(block, uses, i);
        if (!symbol) continue;
        // The display name is what is compared with the typed word and what the list inserts.
        wxString name = wxString::FromUTF8(symbol_display_name(model, symbol, 1));
        if (starts_with_nocase(name, typed)) list << name << suffix;
    }
}

void wxPelgorEquationEditor_TextControl::AddFunctionCompletions(const wxString &typed, wxString &list)
{
    wxString suffix = wxString::Format(wxS("?%d;"), function_image);
    for (int row = 0; row < n_function_rows; row++) {
        const char *name = function_table_name(row);
        if (!name) continue;
        wxString text = wxString::FromUTF8(name);
        if (!starts_with_nocase(text, typed)) continue;
        int kind = function_table_flag(row);
        // Functions of these two kinds are offered by bare name. Others get their arguments: a
        // name F with arguments "x,y" gives the entry "F (x,y) ", and missing arguments give "F ()
        // ".
        if (kind != func_condition && kind != func_datadef) {
            const char *args = function_table_args(row);
            text << wxS(" (") << wxString::FromUTF8(args ? args : "") << wxS(") ");
        }
        if (m_functionKindFilter == kind_every_function || m_functionKindFilter == kind) list << text << suffix;
    }
}
