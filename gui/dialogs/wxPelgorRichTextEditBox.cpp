// The rich-text box of comments and notes.
#include "gui/dialogs/wxPelgorRichTextEditBox.h"

#include <algorithm>

#include <wx/aui/auibar.h>
#include <wx/checkbox.h>
#include <wx/filedlg.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/richtext/richtextformatdlg.h>
#include <wx/richtext/richtextstyledlg.h>
#include <wx/richtext/richtextstyles.h>
#include <wx/richtext/richtextsymboldlg.h>
#include <wx/richtext/richtextxml.h>
#include <wx/sstream.h>
#include <wx/textdlg.h>

#include "gui/app_support/gui_text.h"
#include "gui/app_support/newguiutils.h"
#include "gui/app_support/resource_archive.h"
#include "gui/app_support/resource_loaders.h"
#include "gui/app_support/wxPelgorMenu.h"
#include "gui/app_support/dialog_messages.h"

namespace {

constexpr int indent_step = 100;   // tenths of a millimetre
// The number of levels defined for each list style; CreateStyles numbers them from 0 to 9.
constexpr int list_levels = 10;

// The rich-text XML handler by which content is loaded and saved; put in the toolkit's
// list once.
void ensure_xml_handler()
{
    // The search by type keeps repeated calls from adding a second handler. The toolkit's list
    // takes ownership of the new object, so it is not deleted here.
    if (!wxRichTextBuffer::FindHandler(wxRICHTEXT_TYPE_XML))
        wxRichTextBuffer::AddHandler(new wxRichTextXMLHandler(wxS("XML"), wxS("xml"), wxRICHTEXT_TYPE_XML));
}

// One tool bar entry. With an id of 0 the icon and key are not read, which is why separators can
// leave them null and 0.
struct tag_tool {
    int id;
    const char *icon;
    long key;
};
// keep in the tool bar's order; 0 is a separator
const tag_tool tools[] = {
    {0, nullptr, 0},
    {wxPelgorRichTextEditBox::id_undo, "left.svg", key_dlg_rt_undo},
    {wxPelgorRichTextEditBox::id_redo, "right.svg", key_dlg_rt_redo},
    {0, nullptr, 0},
    {wxPelgorRichTextEditBox::id_font, "font.svg", key_dlg_rt_font},
    {wxPelgorRichTextEditBox::id_bold, "bold.svg", key_dlg_rt_bold},
    {wxPelgorRichTextEditBox::id_italic, "italic.svg", key_dlg_rt_italic},
    {wxPelgorRichTextEditBox::id_underline, "underline.svg", key_dlg_rt_underline},
    {wxPelgorRichTextEditBox::id_strikethrough, "strikethrough.svg", key_dlg_rt_strikethrough},
    {0, nullptr, 0},
    {wxPelgorRichTextEditBox::id_list, "list.svg", key_dlg_rt_bullets},
    {0, nullptr, 0},
    {wxPelgorRichTextEditBox::id_align_left, "left-align.svg", key_dlg_rt_align_left},
    {wxPelgorRichTextEditBox::id_centre, "center-align.svg", key_dlg_rt_centre},
    {wxPelgorRichTextEditBox::id_align_right, "right-align.svg", key_dlg_rt_align_right},
    {0, nullptr, 0},
    {wxPelgorRichTextEditBox::id_indent_less, "indentless.svg", key_dlg_rt_indent_less},
    {wxPelgorRichTextEditBox::id_indent_more, "indent.svg", key_dlg_rt_indent_more},
    {0, nullptr, 0},
    {wxPelgorRichTextEditBox::id_symbol, "dollar.svg", key_dlg_rt_symbol},
    {0, nullptr, 0},
    {wxPelgorRichTextEditBox::id_link, "insert_link.svg", key_dlg_rt_link},
    {0, nullptr, 0},
    {wxPelgorRichTextEditBox::id_image, "insert_image.svg", key_dlg_rt_image},
    {0, nullptr, 0},
};

}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(wxPelgorRichTextEditBox, wxWindow);

// The window has to exist before the manager can take charge of it, and the manager has to have
// its window before CreateControls adds panes. The initial value goes into the text control as
// plain text; XML is recognised only in SetContentString. The rich flag decides whether there is a
// tool bar, and with it the check box that selects formatted content.
wxPelgorRichTextEditBox::wxPelgorRichTextEditBox(wxWindow *parent, bool rich, wxWindowID id, const wxString &value,
                                                 const wxPoint &pos, const wxSize &size, long style)
    : m_initialValue(value), m_rich(rich)
{
    Create(parent, id, pos, size, style);
    m_manager.SetManagedWindow(this);
    CreateControls();
}

wxPelgorRichTextEditBox::~wxPelgorRichTextEditBox()
{
    // The manager hooks itself into the window's event handling and must be detached while the
    // window still exists. The test covers a box whose manager was never given a window.
    if (m_manager.GetManagedWindow()) m_manager.UnInit();
    // the control refers to the sheet: it lets go of it before the sheet goes
    if (m_text) m_text->SetStyleSheet(nullptr);
    // The sheet belongs to this box and not to the control. The child windows are destroyed later,
    // by the base class, so m_text can still be used above.
    delete m_styleSheet;
}

bool wxPelgorRichTextEditBox::Create(wxWindow *parent, wxWindowID id, const wxPoint &pos, const wxSize &size,
                                     long style)
{
    // Set before creation; command events left unhandled in the box are not passed up to the
    // parent window.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    return wxWindow::Create(parent, id, pos, size, style, wxS("panel"));
}

// A plain box skips the first block and has only the text control, so code elsewhere tests
// m_toolBar or m_modeCheck before using them. Both kinds of box get the style sheet and the link
// handler.
void wxPelgorRichTextEditBox::CreateControls()
{
    if (m_rich) {
        const int icon = sketch_icon_size();
        m_toolBar = new wxAuiToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                     wxAUI_TB_OVERFLOW | wxAUI_TB_HORIZONTAL | wxAUI_TB_PLAIN_BACKGROUND);
        m_modeCheck = new wxCheckBox(m_toolBar, wxID_ANY, GetMessageText(key_dlg_rt_rich), wxDefaultPosition,
                                     wxDefaultSize, 0, wxDefaultValidator, wxS("check"));
        m_modeCheck->Bind(wxEVT_CHECKBOX, &wxPelgorRichTextEditBox::OnModeCheck, this);
        m_toolBar->AddControl(m_modeCheck, wxString());
        for (const tag_tool &t : tools) {
            if (!t.id) {
                m_toolBar->AddSeparator();
                continue;
            }
            const wxString label = GetMessageText(t.key);
            m_toolBar->AddTool(t.id, label, LoadToolBitmap(wxString::FromUTF8(t.icon), icon, icon), label,
                               wxITEM_NORMAL);
        }
        // Gives the list tool an arrow beside its icon. OnListDropDown receives both kinds of
        // click and tells them apart.
        m_toolBar->SetToolDropDown(id_list, true);
        // Realize works out the tools' sizes and positions, so it has to follow the last AddTool.
        m_toolBar->Realize();
        const wxString caption = GetMessageText(key_dlg_rt_toolbar);
        // Dockable(false) switches off all four sides and TopDockable(true) then allows the top
        // again; in the reverse order the bar could dock nowhere. It also can't float, so it stays
        // above the text.
        m_manager.AddPane(m_toolBar, wxAuiPaneInfo().Name(caption).Caption(caption).ToolbarPane().Top().Dockable(false)
                                         .TopDockable(true).BottomDockable(false).LeftDockable(false)
                                         .RightDockable(false).Floatable(false).CaptionVisible(false));
        // The list tool is left out because its clicks arrive as drop-down events, bound
        // separately below.
        for (const tag_tool &t : tools)
            if (t.id && t.id != id_list) Bind(wxEVT_MENU, &wxPelgorRichTextEditBox::OnTool, this, t.id);
        // Binds the whole id range used by BuildListMenu's commands. A new list command needs an
        // id between these two ends, and a case in OnTool, to have an effect.
        Bind(wxEVT_MENU, &wxPelgorRichTextEditBox::OnTool, this, id_bullets_dialog, id_clear_list);
        m_toolBar->Bind(wxEVT_AUITOOLBAR_TOOL_DROPDOWN, &wxPelgorRichTextEditBox::OnListDropDown, this, id_list);
    }

    m_text = new wxRichTextCtrl(this, wxID_ANY, m_initialValue, wxDefaultPosition, wxSize(100, 100), wxWANTS_CHARS,
                                wxDefaultValidator, wxS("text"));
    // a text change stops here; a host that wants it binds on the control itself
    m_text->Bind(wxEVT_TEXT, [](wxCommandEvent &) {});
    m_manager.AddPane(m_text, wxAuiPaneInfo().CentrePane().Caption(wxString()).PaneBorder(false));

    m_styleSheet = new wxRichTextStyleSheet;
    CreateStyles();
    m_text->SetStyleSheet(m_styleSheet);
    m_text->Bind(wxEVT_TEXT_URL, &wxPelgorRichTextEditBox::OnURL, this);
    // The panes added above are laid out only when Update is called.
    m_manager.Update();
    // The check box starts unticked, so this disables the formatting tools until the user or
    // SetContentString ticks it.
    UpdateFormattingTools();
}

// Fills the sheet with paragraph, character and list styles. The sheet takes ownership of each
// definition added to it, so none is deleted here. In every style SetFlags comes after the
// setters: the setters add flags of their own, and the last call replaces them with exactly the
// attributes the style is to apply.
void wxPelgorRichTextEditBox::CreateStyles()
{
    // Asks the platform which face it uses for each family, so no font name is fixed in the code.
    const wxString roman = wxFont(wxFontInfo(12).Family(wxFONTFAMILY_ROMAN)).GetFaceName();
    const wxString swiss = wxFont(wxFontInfo(12).Family(wxFONTFAMILY_SWISS)).GetFaceName();

    wxRichTextAttr normal;
    normal.SetFontFaceName(roman);
    normal.SetFontSize(12);
    normal.SetFlags(wxTEXT_ATTR_FONT | wxTEXT_ATTR_TEXT_COLOUR | wxTEXT_ATTR_BACKGROUND_COLOUR | wxTEXT_ATTR_ALIGNMENT |
                    wxTEXT_ATTR_LEFT_INDENT | wxTEXT_ATTR_RIGHT_INDENT | wxTEXT_ATTR_TABS |
                    wxTEXT_ATTR_PARA_SPACING_BEFORE | wxTEXT_ATTR_PARA_SPACING_AFTER | wxTEXT_ATTR_LINE_SPACING |
                    wxTEXT_ATTR_BULLET_STYLE | wxTEXT_ATTR_BULLET_NUMBER);
    auto *style = new wxRichTextParagraphStyleDefinition(wxS("Normal"));
    style->SetStyle(normal);
    m_styleSheet->AddParagraphStyle(style);

    wxRichTextAttr indented;
    indented.SetFontFaceName(roman);
    indented.SetFontSize(12);
    // Indents are in tenths of a millimetre, so 100 is 10 mm; the second value is the extra indent
    // of the lines after the first.
    indented.SetLeftIndent(100, 0);
    // Only the indents take part, so applying this style leaves the paragraph's font as it is,
    // although a face and size are set above.
    indented.SetFlags(wxTEXT_ATTR_LEFT_INDENT | wxTEXT_ATTR_RIGHT_INDENT);
    style = new wxRichTextParagraphStyleDefinition(wxS("Indented"));
    style->SetStyle(indented);
    m_styleSheet->AddParagraphStyle(style);

    wxRichTextAttr redBoldIndented;
    redBoldIndented.SetFontFaceName(roman);
    redBoldIndented.SetFontSize(12);
    redBoldIndented.SetFontWeight(wxFONTWEIGHT_BOLD);
    redBoldIndented.SetTextColour(wxColour(255, 0, 0));
    redBoldIndented.SetLeftIndent(100, 0);
    redBoldIndented.SetFlags(wxTEXT_ATTR_LEFT_INDENT | wxTEXT_ATTR_RIGHT_INDENT | wxTEXT_ATTR_FONT |
                             wxTEXT_ATTR_TEXT_COLOUR);
    style = new wxRichTextParagraphStyleDefinition(wxS("Red Bold Indented"));
    style->SetStyle(redBoldIndented);
    m_styleSheet->AddParagraphStyle(style);

    wxRichTextAttr firstLine;
    firstLine.SetFontFaceName(swiss);
    firstLine.SetFontSize(12);
    // The first line starts at 100 and the following lines at 100 - 100 = 0, which indents the
    // first line alone.
    firstLine.SetLeftIndent(100, -100);
    firstLine.SetFlags(wxTEXT_ATTR_LEFT_INDENT | wxTEXT_ATTR_RIGHT_INDENT);
    style = new wxRichTextParagraphStyleDefinition(wxS("First Line Indented"));
    style->SetStyle(firstLine);
    m_styleSheet->AddParagraphStyle(style);

    wxRichTextAttr bold;
    bold.SetFontFaceName(roman);
    bold.SetFontSize(12);
    bold.SetFontWeight(wxFONTWEIGHT_BOLD);
    // Limited to the weight, so bold can be applied to text of another face or size without
    // changing either.
    bold.SetFlags(wxTEXT_ATTR_FONT_WEIGHT);
    auto *character = new wxRichTextCharacterStyleDefinition(wxS("Bold"));
    character->SetStyle(bold);
    m_styleSheet->AddCharacterStyle(character);

    wxRichTextAttr italic;
    italic.SetFontFaceName(roman);
    italic.SetFontSize(12);
    italic.SetFontStyle(wxFONTSTYLE_ITALIC);
    italic.SetFlags(wxTEXT_ATTR_FONT_ITALIC);
    character = new wxRichTextCharacterStyleDefinition(wxS("Italic"));
    character->SetStyle(italic);
    m_styleSheet->AddCharacterStyle(character);

    wxRichTextAttr redBold;
    redBold.SetFontFaceName(roman);
    redBold.SetFontSize(12);
    redBold.SetFontWeight(wxFONTWEIGHT_BOLD);
    redBold.SetTextColour(wxColour(255, 0, 0));
    redBold.SetFlags(wxTEXT_ATTR_FONT_FACE | wxTEXT_ATTR_FONT_WEIGHT | wxTEXT_ATTR_TEXT_COLOUR);
    character = new wxRichTextCharacterStyleDefinition(wxS("Red Bold"));
    character->SetStyle(redBold);
    m_styleSheet->AddCharacterStyle(character);

    auto *bullets = new wxRichTextListStyleDefinition(GetMessageText(key_dlg_rt_bullet_list));
    auto *numbers = new wxRichTextListStyleDefinition(GetMessageText(key_dlg_rt_numbered_list));
    auto *outline = new wxRichTextListStyleDefinition(GetMessageText(key_dlg_rt_outline_list));
    // Each level sits one step further in. For bullets and numbers, level 0 starts at 60 and level
    // 9 at 600, with the text 60 beyond the mark; the outline list uses steps of 120.
    for (int i = 0; i < list_levels; i++) {
        const bool square = i == 1 || i == 3;
        bullets->SetAttributes(i, (i + 1) * 60, 60, wxTEXT_ATTR_BULLET_STYLE_STANDARD,
                               square ? wxS("standard/square") : wxS("standard/circle"));
        // Level 0 and levels 4 to 9 keep this form, as in "1."; level 1 gives "(a)", level 2 "(i)"
        // and level 3 "(I)".
        long numbering = wxTEXT_ATTR_BULLET_STYLE_ARABIC | wxTEXT_ATTR_BULLET_STYLE_PERIOD;
        if (i == 1) numbering = wxTEXT_ATTR_BULLET_STYLE_LETTERS_LOWER | wxTEXT_ATTR_BULLET_STYLE_PARENTHESES;
        if (i == 2) numbering = wxTEXT_ATTR_BULLET_STYLE_ROMAN_LOWER | wxTEXT_ATTR_BULLET_STYLE_PARENTHESES;
        if (i == 3) numbering = wxTEXT_ATTR_BULLET_STYLE_ROMAN_UPPER | wxTEXT_ATTR_BULLET_STYLE_PARENTHESES;
        numbers->SetAttributes(i, (i + 1) * 60, 60, numbering | wxTEXT_ATTR_BULLET_STYLE_ALIGN_RIGHT);
        long outlined = i < 4 ? wxTEXT_ATTR_BULLET_STYLE_OUTLINE | wxTEXT_ATTR_BULLET_STYLE_PERIOD
                              : wxTEXT_ATTR_BULLET_STYLE_ARABIC | wxTEXT_ATTR_BULLET_STYLE_PERIOD;
        outline->SetAttributes(i, (i + 1) * 120, 120, outlined);
    }
    // The list styles are named by translated messages. OnTool looks them up through the same
    // message keys, so a key changed here must be changed there too.
    m_styleSheet->AddListStyle(bullets);
    m_styleSheet->AddListStyle(numbers);
    m_styleSheet->AddListStyle(outline);
}

// The content itself decides the mode: text that begins with an XML declaration is loaded as a
// formatted document and ticks the check box, and anything else is shown as plain text and unticks
// it.
void wxPelgorRichTextEditBox::SetContentString(const wxString &content)
{
    // blanks before the declaration do not make a document plain text: a stored document
    // that gathered white space still opens formatted
    wxString trimmed = content;
    trimmed.Trim(false);
    // loading is no edit: the handlers hosts bind on the control hear nothing of it
    m_text->SetEvtHandlerEnabled(false);
    if (trimmed.StartsWith(wxS("<?xml"))) {
        ensure_xml_handler();
        // Reads the trimmed text because an XML declaration is only allowed at the very start of a
        // document.
        wxStringInputStream in(trimmed);
        m_text->GetBuffer().LoadFile(in, wxRICHTEXT_TYPE_XML);
        // The buffer was filled directly, without the control's own methods, so the control has to
        // be told that its layout is out of date before it repaints.
        m_text->Invalidate();
        m_text->Refresh();
        if (m_modeCheck) m_modeCheck->SetValue(true);
    } else {
        // Plain text is stored untrimmed, so its leading blanks are kept.
        m_text->ChangeValue(content);
        if (m_modeCheck) m_modeCheck->SetValue(false);
    }
    m_text->SetEvtHandlerEnabled(true);
    // SetValue on the check box sends no event, so the tools are matched to the new mode here.
    UpdateFormattingTools();
}

// The check box decides the form of the result: ticked gives rich-text XML, which SetContentString
// recognises by its declaration, and unticked gives only the characters, without formatting. A box
// that has no check box returns plain text.
wxString wxPelgorRichTextEditBox::GetContentString() const
{
    if (!m_modeCheck || !m_modeCheck->GetValue()) return m_text->GetValue();
    ensure_xml_handler();
    wxString xml;
    wxStringOutputStream out(&xml, wxConvUTF8);
    wxRichTextXMLHandler handler(wxS("XML"), wxS("xml"), wxRICHTEXT_TYPE_XML);
    handler.SaveFile(&m_text->GetBuffer(), out);
    return xml;
}

// The focus normally sits in the text control and not in this window, so that control is asked.
// Focus on the mode check box does not count.
bool wxPelgorRichTextEditBox::HasFocus() const { return m_text && wxWindow::FindFocus() == m_text; }

// Enables or disables the formatting tools together, following the check box. Without a tool bar
// there is nothing to do.
void wxPelgorRichTextEditBox::UpdateFormattingTools()
{
    if (!m_toolBar) return;
    Freeze();
    const bool rich = m_modeCheck && m_modeCheck->GetValue();
    for (size_t i = 0; i < m_toolBar->GetToolCount(); i++) {
        wxAuiToolBarItem *item = m_toolBar->FindToolByIndex(static_cast<int>(i));
        // Separators carry the id wxID_ANY and are passed over.
        if (item && item->GetId() != wxID_ANY) m_toolBar->EnableTool(item->GetId(), rich);
    }
    // the check box sits on the tool bar: it must never lock itself off
    m_modeCheck->Enable();
    m_toolBar->Refresh();
    Thaw();
}

void wxPelgorRichTextEditBox::OnModeCheck(wxCommandEvent &) { UpdateFormattingTools(); }

// The commands after the separator work on a selected range, so they are offered only when there
// is one. OnTool tests for the selection again before acting.
void wxPelgorRichTextEditBox::BuildListMenu(wxMenu &menu) const
{
    menu.Append(id_bullets_dialog, GetMessageText(key_dlg_rt_bullets));
    if (!m_text->HasSelection()) return;
    menu.AppendSeparator();
    menu.Append(id_numbered_selection, GetMessageText(key_dlg_rt_numbered_selection));
    menu.Append(id_bulleted_selection, GetMessageText(key_dlg_rt_bulleted_selection));
    menu.Append(id_renumber, GetMessageText(key_dlg_rt_renumber));
    menu.Append(id_promote, GetMessageText(key_dlg_rt_promote));
    menu.Append(id_demote, GetMessageText(key_dlg_rt_demote));
    menu.Append(id_clear_list, GetMessageText(key_dlg_rt_clear_list));
}

void wxPelgorRichTextEditBox::OnListDropDown(wxAuiToolBarEvent &event)
{
    // A click on the icon opens the style dialog directly; only the arrow opens the menu.
    if (!event.IsDropDownClicked()) {
        OnBulletsDialog();
        return;
    }
    wxPelgorMenu menu;
    BuildListMenu(menu);
    wxRect rect = m_toolBar->GetToolRect(event.GetId());
    // The tool's rectangle is relative to the tool bar, while PopupMenu wants coordinates of this
    // window. Going through screen coordinates converts one to the other and puts the menu just
    // below the button.
    wxPoint at = ScreenToClient(m_toolBar->ClientToScreen(rect.GetBottomLeft()));
    PopupMenu(&menu, at);
}

// Moves the left indent by step, starting from the indent at the insertion point. A selection
// takes that one result throughout, even if its paragraphs had different indents before. False
// means the present style could not be read and nothing was changed.
bool wxPelgorRichTextEditBox::ChangeIndent(int step)
{
    wxRichTextAttr attr;
    attr.SetFlags(wxTEXT_ATTR_LEFT_INDENT);
    long at = m_text->GetInsertionPoint();
    if (!m_text->GetStyle(at, attr)) return false;
    // the control's ranges end one past the last position: the insertion point's paragraph
    wxRichTextRange range = m_text->HasSelection() ? m_text->GetSelectionRange() : wxRichTextRange(at, at + 1);
    int current = attr.GetLeftIndent();
    if (step < 0 && current <= 0) return true;  // nothing to take away
    // The indent does not go below 0: 60 with a step of -100 gives 0, and 100 with a step of 100
    // gives 200. The second argument sets the sub-indent to 0, so a hanging indent is lost.
    attr.SetLeftIndent(std::max(0, current + step), 0);
    if (step > 0) attr.SetFlags(wxTEXT_ATTR_LEFT_INDENT);
    m_text->SetStyle(range, attr);
    return true;
}

// Handles the tool bar's tools and the list menu's commands in one place. The range is read once
// at the start, but has a meaning only when selection is true, so the list cases test that first.
void wxPelgorRichTextEditBox::OnTool(wxCommandEvent &event)
{
    const bool selection = m_text->HasSelection();
    const wxRichTextRange range = m_text->GetSelectionRange();
    switch (event.GetId()) {
    case id_undo:
        if (m_text->CanUndo()) m_text->Undo();
        break;
    case id_redo:
        if (m_text->CanRedo()) m_text->Redo();
        break;
    case id_font: OnFont(); break;
    case id_bold: m_text->ApplyBoldToSelection(); break;
    case id_italic: m_text->ApplyItalicToSelection(); break;
    case id_underline: m_text->ApplyUnderlineToSelection(); break;
    case id_strikethrough: m_text->ApplyTextEffectToSelection(wxTEXT_ATTR_EFFECT_STRIKETHROUGH); break;
    case id_bullets_dialog: OnBulletsDialog(); break;
    // The list starts at 1 and the paragraphs are numbered again, whatever numbers they had.
    case id_numbered_selection:
        if (selection)
            m_text->SetListStyle(range, GetMessageText(key_dlg_rt_numbered_list),
                                 wxRICHTEXT_SETSTYLE_WITH_UNDO | wxRICHTEXT_SETSTYLE_RENUMBER, 1);
        break;
    case id_bulleted_selection:
        if (selection)
            m_text->SetListStyle(range, GetMessageText(key_dlg_rt_bullet_list), wxRICHTEXT_SETSTYLE_WITH_UNDO, 1);
        break;
    // A null definition leaves each paragraph with the list style it already has; only the numbers
    // are worked out afresh.
    case id_renumber:
        if (selection)
            m_text->NumberList(range, static_cast<wxRichTextListStyleDefinition *>(nullptr),
                               wxRICHTEXT_SETSTYLE_WITH_UNDO | wxRICHTEXT_SETSTYLE_RENUMBER, 1);
        break;
    // The first argument is the number of levels to move: 1 promotes, and -1 in the next case
    // demotes.
    case id_promote:
        if (selection)
            m_text->PromoteList(1, range, static_cast<wxRichTextListStyleDefinition *>(nullptr),
                                wxRICHTEXT_SETSTYLE_WITH_UNDO);
        break;
    case id_demote:
        if (selection)
            m_text->PromoteList(-1, range, static_cast<wxRichTextListStyleDefinition *>(nullptr),
                                wxRICHTEXT_SETSTYLE_WITH_UNDO);
        break;
    case id_clear_list:
        if (selection) m_text->ClearListStyle(range, wxRICHTEXT_SETSTYLE_WITH_UNDO);
        break;
    case id_align_left: m_text->ApplyAlignmentToSelection(wxTEXT_ALIGNMENT_LEFT); break;
    case id_centre: m_text->ApplyAlignmentToSelection(wxTEXT_ALIGNMENT_CENTRE); break;
    case id_align_right: m_text->ApplyAlignmentToSelection(wxTEXT_ALIGNMENT_RIGHT); break;
    case id_indent_less: ChangeIndent(-indent_step); break;
    case id_indent_more: ChangeIndent(indent_step); break;
    case id_symbol: OnSymbol(); break;
    case id_link: OnLink(); break;
    case id_image: OnImage(); break;
    default: break;
    }
}

void wxPelgorRichTextEditBox::OnFont()
{
    // Without a selection the font applies to the whole text. The range's end is exclusive, so a
    // last position of 10 gives the range from 0 to 11.
    wxRichTextRange range = m_text->HasSelection() ? m_text->GetSelectionRange()
                                                   : wxRichTextRange(0, m_text->GetLastPosition() + 1);
    wxRichTextFormattingDialog dialog(wxRICHTEXT_FORMAT_FONT, this, _("Formatting"));
    dialog.SetOptions(wxRichTextFormattingDialog::Option_AllowPixelFontSize);
    dialog.GetStyle(m_text, range);
    // On OK only character formatting is applied, so alignment and indents stay, and the change
    // can be undone as a step.
    if (dialog.ShowModal() == wxID_OK)
        dialog.ApplyStyle(m_text, range, wxRICHTEXT_SETSTYLE_WITH_UNDO | wxRICHTEXT_SETSTYLE_OPTIMIZE |
                                             wxRICHTEXT_SETSTYLE_CHARACTERS_ONLY);
}

// Lists the styles of m_styleSheet. OK with no style selected changes nothing.
void wxPelgorRichTextEditBox::OnBulletsDialog()
{
    wxRichTextStyleOrganiserDialog dialog(wxRICHTEXT_ORGANISER_SHOW_LIST | wxRICHTEXT_ORGANISER_OK_CANCEL |
                                              wxRICHTEXT_ORGANISER_RENUMBER,
                                          m_styleSheet, m_text, this, wxID_ANY, GetMessageText(key_dlg_rt_bullets_title),
                                          wxDefaultPosition, wxSize(400, 300));
    if (dialog.ShowModal() == wxID_OK && dialog.GetSelectedStyleDefinition()) dialog.ApplyStyle();
}

// Inserts a symbol and, when it was picked from a particular font, sets that font on the inserted
// character alone. The face at the insertion point is given to the picker as its normal font, or
// an empty name if it can't be found.
void wxPelgorRichTextEditBox::OnSymbol()
{
    wxRichTextAttr attr;
    attr.SetFlags(wxTEXT_ATTR_FONT);
    wxString normalFace;
    if (m_text->GetStyle(m_text->GetInsertionPoint(), attr) && attr.HasFont()) {
        wxFont font = attr.GetFont();
        if (font.IsOk()) normalFace = font.GetFaceName();
    }
    wxSymbolPickerDialog picker(wxS("*"), wxString(), normalFace, this, wxID_ANY, _("Symbols"), wxDefaultPosition,
                                wxSize(400, 300));
    if (picker.ShowModal() != wxID_OK || !picker.HasSelection()) return;
    // Remembered before writing, because WriteText moves the insertion point past the symbol.
    long at = m_text->GetInsertionPoint();
    m_text->WriteText(picker.GetSymbol());
    // A symbol from the normal font needs no style of its own.
    if (picker.UseNormalFont()) return;
    wxFont font = attr.GetFont();
    // If the style gave no usable font, the control's font is the base, so the symbol keeps a
    // sensible size while the face is replaced.
    if (!font.IsOk()) font = m_text->GetFont();
    font.SetFaceName(picker.GetFontName());
    attr.SetFont(font);
    // The end is exclusive, so this covers one character: with at equal to 7, the range 7 to 8 is
    // position 7.
    m_text->SetStyle(at, at + 1, attr);
}

void wxPelgorRichTextEditBox::OnLink()
{
    wxString url = wxGetTextFromUser(GetMessageText(key_dlg_rt_link_prompt), GetMessageText(key_dlg_rt_link), wxString(),
                                     nullptr, wxDefaultCoord, wxDefaultCoord, true);
    // Cancelling also returns an empty text, so it ends here just as an empty entry does.
    if (url.empty()) return;
    wxRichTextAttr linkStyle;
    linkStyle.SetTextColour(wxColour(0, 0, 255));
    linkStyle.SetFontUnderlined(true);
    // Styles begun this way are stacked, so the link has to end before the colour and underline
    // do. If an end call were missing, text written later would carry on in the link's style. The
    // address serves both as the visible text and as the target.
    m_text->BeginStyle(linkStyle);
    m_text->BeginURL(url);
    m_text->WriteText(url);
    m_text->EndURL();
    m_text->EndStyle();
}

void wxPelgorRichTextEditBox::OnImage()
{
    wxFileDialog chooser(this, GetMessageText(key_dlg_rt_image_title), wxString(), wxString(),
                         GetMessageText(key_dlg_rt_image_filter), wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (chooser.ShowModal() != wxID_OK) return;
    wxImage image;
    // The file is loaded here to find out its format and whether it can be read at all; WriteImage
    // is then given the path and that format. A file that can't be decoded is passed over without
    // a message.
    if (!image.LoadFile(chooser.GetPath(), wxBITMAP_TYPE_ANY) || image.GetType() == wxBITMAP_TYPE_INVALID) return;
    m_text->WriteImage(chooser.GetPath(), image.GetType());
}

void wxPelgorRichTextEditBox::OnURL(wxTextUrlEvent &event)
{
    // The event's end is the link's last position, while GetRange stops before its second
    // argument. For a link from 5 to 9, GetRange(5, 10) returns all five characters. This visible
    // text is used only when the event brings no address.
    wxString url = m_text->GetRange(event.GetURLStart(), event.GetURLEnd() + 1);
    // the URL property holds the address; the event's string is set for a rich-text click
    if (!event.GetString().empty()) url = event.GetString();
    open_url_in_browser(url);
}
