// The lookup editor panel: its controls, loading a lookup, the points grid, the range grid
// and the edit history.
#include "gui/dialogs/wxPelgorLookupEditorPanel.h"

#include <algorithm>
#include <cfloat>
#include <cstdlib>
#include <string>

#include <wx/aui/auibar.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/grid.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "engine/files/refmode_store.h"
#include "engine/model/lookup_edit.h"
#include "engine/model/symbol_table.h"
#include "engine/model/display_names.h"
#include "engine/model/writer.h"
#include "engine/model/builtin_table.h"
#include "engine/analysis/lookup_edit_entry.h"
#include "engine/session/session.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/gui_text.h"
#include "gui/app_support/message_maps.h"
#include "gui/app_support/resource_archive.h"
#include "gui/app_support/resource_loaders.h"
#include "gui/app_support/lookup_messages.h"
#include "gui/dialogs/lookup_number_text.h"
#include "gui/dialogs/wxPelgorLookupEditorHost.h"
#include "gui/app_support/control_page_messages.h"

namespace {

// Starting column width in device-independent pixels. It is passed through FromDIP at each use,
// and it is also the least width for the range grid's labels and its value column.
constexpr int column_width = 60;

// Strips white space at both ends and then needs the whole remaining text to be a number, so an
// empty cell or "3 m" gives false. Callers use the value only after a true result.
bool read_cell(const wxString &text, double *value) { return text.Strip(wxString::both).ToDouble(value); }

// The value of a control variable written as a plain number ("INITIAL TIME = 0"), or fallback.
double control_value(model_hnd model, const char *name, double fallback)
{
    // find_symbol takes a writable buffer, so the constant name is copied first. The same copying
    // recurs wherever this panel looks up a symbol.
    std::string copy = name;
    uint32_t sym = find_symbol(model, copy.data(), 0);
    const tag_sym_entry *e = sym ? sym_entry(model, sym) : nullptr;
    if (!e || !e->first_equation) return fallback;
    std::string text = equation_record_text(model, e->first_equation);
    size_t eq = text.find('=');
    if (eq == std::string::npos) return fallback;
    std::string value = text.substr(eq + 1);
    // The value runs from the first '=' to the first '~' or '|', where the units and comment of an
    // equation begin. From "FINAL TIME = 100 ~ Month ~|" this leaves " 100 ", which reads as 100.
    size_t end = value.find_first_of("~|");
    if (end != std::string::npos) value.resize(end);
    char *stop = nullptr;
    double v = std::strtod(value.c_str(), &stop);
    while (stop && (*stop == ' ' || *stop == '\t' || *stop == '\n' || *stop == '\r')) stop++;
    // Text left over after the number means an expression rather than a constant. "2*50" stops at
    // the '*' and gives the fallback, not 2.
    return stop && stop != value.c_str() && *stop == '\0' ? v : fallback;
}

}  // namespace

// Builds the controls, applies the remembered settings, then loads whatever the mode already has
// at hand. The mode and live members must be set before CreateControls, which chooses the
// description controls by mode and adds the reset tool only when live is set. A null owner is
// accepted and leaves model null and live false.
wxPelgorLookupEditorPanel::wxPelgorLookupEditorPanel(wxPelgorLookupEditorHost *owner, wxWindow *parent,
                                                     const wxPoint &pos, int mode, const wxString &name)
    : owner(owner), mode(mode), variableName(name)
{
    model = owner ? owner->GetLookupModel() : nullptr;
    live = owner && owner->IsLookupLiveSimulationOn();
    Create(parent, wxID_ANY, pos, wxSize(600, 500), wxBORDER_NONE, wxS("panel"));
    // The panel starts hidden and nothing in the constructor shows it again, so whoever creates it
    // has to.
    Hide();
    CreateControls();
    toolBar->Bind(wxEVT_TOOL, &wxPelgorLookupEditorPanel::OnToolClicked, this);
    pointsGrid->Bind(wxEVT_GRID_CELL_CHANGED, &wxPelgorLookupEditorPanel::OnPointsGridChanged, this);
    // Applies the stored table preference. This needs the toolbar and both sizers to exist, and it
    // writes the same value back to the preference.
    OnShowTable(session_preferences().lookup_editor_settings[0] != 0);
    SetDeleteMode(false);
    UpdateHistoryTools();

    switch (mode) {
    case lookup_mode_engine:
        // In this mode the shared lookup_edit buffer is read as it stands, without a call to
        // edit_lookup, so it must be filled before the panel is constructed.
        SetLookupData(lookup_edit.name, lookup_edit.record ? lookup_edit.record->labels : nullptr, lookup_edit.count,
                      lookup_edit.points, lookup_edit.capacity, lookup_edit.xmin, lookup_edit.xmax, lookup_edit.xstep,
                      lookup_edit.ymin, lookup_edit.ymax);
        break;
    case lookup_mode_text:
        // Here name is the definition text, not a variable. It sits in variableName only until
        // LoadFromLookupText replaces it with the name parsed from the text.
        LoadFromLookupText(name);
        break;
    case lookup_mode_picker:
    case lookup_mode_sketch: {
        std::string copy(name.utf8_str());
        // Symbol 0 means not found. With no model or an unknown name nothing is loaded and the
        // panel stays empty.
        uint32_t found = model ? find_symbol(model, copy.data(), 0) : 0;
        if (found) LoadLookup(model, found, false, false);
        break;
    }
    // These modes have nothing to show yet, so their lookup has to come from a later load call.
    case lookup_mode_equation:
    case lookup_mode_live:
    case lookup_mode_setup:
    case lookup_mode_refmode:
        break;
    default:
        wxFAIL_MSG(wxS("wxPelgorLookupEditorPanel: unexpected mode"));
        break;
    }
}

wxPelgorLookupEditorPanel::~wxPelgorLookupEditorPanel() = default;

// Builds from the outside in: centrePanel must exist before CreateEditArea, which uses it as the
// parent of its controls. The event bindings come last because the grid and checkbox are made in
// CreateEditArea and the choice in CreateToolBar.
void wxPelgorLookupEditorPanel::CreateControls()
{
    CreateToolBar();
    centrePanel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, wxS("panel"));
    auto *centre = new wxBoxSizer(wxVERTICAL);
    centre->Add(CreateEditArea(), wxSizerFlags(1).Expand().Border(wxALL, 10));
    // The range tests rely on the enum's numeric order. Modes 1 to 3 get a label with a text box
    // and modes 4 to 6 get one label that shows the description itself. Modes 7 and 8 get neither,
    // so both pointers stay null and SetLookupData has to test them.
    if (mode >= lookup_mode_engine && mode <= lookup_mode_text) {
        descriptionLabel = new wxStaticText(centrePanel, wxID_STATIC, GetMessageText(key_lookup_description),
                                            wxDefaultPosition, wxDefaultSize, 0, wxS("staticText"));
        descriptionText = new wxTextCtrl(centrePanel, wxID_ANY, wxString(), wxDefaultPosition,
                                         FromDIP(wxSize(200, 60)), wxTE_MULTILINE, wxDefaultValidator, wxS("text"));
        if (mode == lookup_mode_equation) descriptionText->SetEditable(false);  // the documentation page's
        centre->Add(descriptionLabel, wxSizerFlags().Border(wxLEFT | wxRIGHT, 10));
        centre->Add(descriptionText, wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT | wxBOTTOM, 10));
    } else if (mode >= lookup_mode_live && mode <= lookup_mode_picker) {
        descriptionLabel = new wxStaticText(centrePanel, wxID_STATIC, GetMessageText(key_lookup_description),
                                            wxDefaultPosition, wxDefaultSize, 0, wxS("staticText"));
        centre->Add(descriptionLabel, wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT | wxBOTTOM, 10));
    }
    centrePanel->SetSizer(centre);

    auto *top = new wxBoxSizer(wxVERTICAL);
    top->Add(toolBar, wxSizerFlags().Expand());
    top->Add(centrePanel, wxSizerFlags(1).Expand());
    SetSizer(top);

    rangeGrid->Bind(wxEVT_GRID_CELL_CHANGED, &wxPelgorLookupEditorPanel::OnRangeGridChanged, this);
    subModeCheck->Bind(wxEVT_CHECKBOX, &wxPelgorLookupEditorPanel::OnSubModeCheck, this);
    elementChoice->Bind(wxEVT_CHOICE, &wxPelgorLookupEditorPanel::OnElementChoice, this);
}

void wxPelgorLookupEditorPanel::CreateToolBar()
{
    toolBar = new wxAuiToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                               wxAUI_TB_HORIZONTAL | wxAUI_TB_PLAIN_BACKGROUND | wxAUI_TB_TEXT);
    toolBar->SetName(GetMessageText(key_lookup_toolbar));
    const int size = sketch_icon_size();
    // Adds one tool under a fresh window id and returns the id. The ids are known only at run
    // time, so OnToolClicked compares against the stored members instead of using a switch.
    auto add = [&](const char *icon, long label, long help, wxItemKind kind) {
        int id = wxWindow::NewControlId();
        wxBitmap picture = LoadToolBitmap(wxString::FromUTF8(icon), size, size);
        if (!picture.IsOk()) picture = wxBitmap(size, size);  // no archive: a blank tool keeps its place
        toolBar->AddTool(id, GetMessageText(label), picture, MakeDisabledBitmap(picture),
                         kind, GetMessageText(help), GetMessageText(help), nullptr);
        return id;
    };
    toolTable = add("lookup_table.svg", key_lookup_table_tool, key_lookup_table_help, wxITEM_CHECK);
    toolBar->AddSeparator();
    toolDelete = add("delete.svg", key_lookup_delete_tool, key_lookup_delete_help, wxITEM_CHECK);
    toolClear = add("lookup_clear_all.svg", key_lookup_clear_tool, key_lookup_clear_help, wxITEM_NORMAL);
    toolBar->AddSeparator();
    toolCopy = add("copy.svg", key_lookup_copy_tool, key_lookup_copy_help, wxITEM_NORMAL);
    toolPaste = add("clipboard.svg", key_lookup_paste_tool, key_lookup_paste_help, wxITEM_NORMAL);
    toolBar->AddSeparator();
    toolBack = add("left.svg", key_lookup_back_tool, key_lookup_back_tool, wxITEM_NORMAL);
    toolForward = add("right.svg", key_lookup_forward_tool, key_lookup_forward_tool, wxITEM_NORMAL);
    toolBar->AddSeparator();
    // Without live simulation toolReset keeps the value 0, which OnToolClicked treats as no such
    // tool.
    if (live) {
        toolReset = add("reset.svg", key_lookup_reset_tool, key_lookup_reset_tool, wxITEM_NORMAL);
        toolBar->AddSeparator();
    }
    elementLabel = new wxStaticText(toolBar, wxID_STATIC, GetMessageText(key_lookup_element), wxDefaultPosition,
                                    wxDefaultSize, 0, wxS("staticText"));
    elementChoice = new wxChoice(toolBar, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0,
                                 wxDefaultValidator, wxS("choice"));
    toolBar->AddControl(elementLabel);
    toolBar->AddControl(elementChoice);
    toolBar->Realize();
    // Both controls stay hidden until LoadReferenceMode shows them, and FillElementChoice hides
    // them again.
    elementLabel->Hide();
    elementChoice->Hide();
}

// Creates the grids, the checkbox and the graph as children of centrePanel and returns the sizer
// for the caller to place. The contentSizer and tableSizer members are kept so that OnShowTable
// can hide the whole table side in one call.
wxBoxSizer *wxPelgorLookupEditorPanel::CreateEditArea()
{
    const wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    pointsGrid = new wxGrid(centrePanel, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_SIMPLE, wxS("grid"));
    // The five rows are only a starting size, as FillPointsGrid later fits the row count to the
    // points.
    pointsGrid->CreateGrid(5, 2);
    pointsGrid->HideRowLabels();
    pointsGrid->SetColLabelValue(0, GetMessageText(key_lookup_x_column));
    pointsGrid->SetColLabelValue(1, GetMessageText(key_lookup_y_column));
    pointsGrid->SetDefaultCellFont(font);
    pointsGrid->SetLabelFont(font);
    pointsGrid->SetColLabelSize(pointsGrid->GetRowSize(0));
    pointsGrid->SetColSize(0, FromDIP(column_width));
    pointsGrid->SetColSize(1, FromDIP(column_width));
    pointsGrid->SetTabBehaviour(wxGrid::Tab_Wrap);

    rangeGrid = new wxGrid(centrePanel, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_SIMPLE, wxS("grid"));
    rangeGrid->CreateGrid(4, 1);
    rangeGrid->HideColLabels();
    rangeGrid->SetRowLabelAlignment(wxALIGN_LEFT, wxALIGN_CENTRE);
    // This row order of x min, x max, y min, y max is repeated in SetRangeFields, ReadRangeFields
    // and OnRangeGridChanged. A change here must be made in all of them, or bounds would land in
    // the wrong row.
    const long range_labels[] = {key_lookup_x_min, key_lookup_x_max, key_lookup_y_min, key_lookup_y_max};
    int labelWidth = FromDIP(column_width), charWidth = 0;
    for (int r = 0; r < 4; r++) {
        rangeGrid->SetRowLabelValue(r, GetMessageText(range_labels[r]));
        int w = 0;
        rangeGrid->GetTextExtent(GetMessageText(range_labels[r]), &w, nullptr, nullptr, nullptr, &font);
        // The label column grows to the widest translated caption plus a margin, but never falls
        // below the standard column width.
        labelWidth = std::max(labelWidth, w + FromDIP(10));
    }
    // A sample with a sign, five digits and six decimals gives the width, since SetRangeFields
    // prints with "%f", which gives six decimals.
    rangeGrid->GetTextExtent(wxS("-00000.000000"), &charWidth, nullptr, nullptr, nullptr, &font);
    rangeGrid->SetRowLabelSize(labelWidth);
    rangeGrid->SetColSize(0, std::max(FromDIP(column_width), charWidth + FromDIP(6)));
    rangeGrid->SetDefaultCellFont(font);
    rangeGrid->SetLabelFont(font);
    rangeGrid->SetTabBehaviour(wxGrid::Tab_Wrap);

    auto *rangeRow = new wxBoxSizer(wxHORIZONTAL);
    rangeRow->Add(new wxStaticText(centrePanel, wxID_STATIC, GetMessageText(key_lookup_range_label),
                                   wxDefaultPosition, wxDefaultSize, 0, wxS("staticText")),
                  wxSizerFlags().CentreVertical());
    rangeRow->AddStretchSpacer(1);
    subModeCheck = new wxCheckBox(centrePanel, wxID_ANY, GetMessageText(key_lookup_sub_mode), wxDefaultPosition,
                                  wxDefaultSize, 0, wxDefaultValidator, wxS("check"));
    rangeRow->Add(subModeCheck, wxSizerFlags().CentreVertical());

    tableSizer = new wxBoxSizer(wxVERTICAL);
    tableSizer->Add(pointsGrid, wxSizerFlags(1).Expand().Border(wxRIGHT, 10));
    tableSizer->AddSpacer(3);
    tableSizer->Add(rangeRow, wxSizerFlags().Expand().Border(wxRIGHT, 10));
    tableSizer->Add(rangeGrid, wxSizerFlags().Border(wxRIGHT, 10));

    graph = new wxPelgorLookupGraphWidget(centrePanel, this, wxDefaultPosition, FromDIP(wxSize(400, 300)),
                                          wxBORDER_SIMPLE, 1.0);
    // Edits made in the graph come back to this panel through OnGraphPointsChanged and
    // OnGraphRangesChanged.
    graph->eventHandler = this;
    graph->RebuildGraph();

    contentSizer = new wxBoxSizer(wxHORIZONTAL);
    contentSizer->Add(tableSizer, wxSizerFlags().Expand());
    // Only the graph has a stretch factor across the row, so it takes all the extra width while
    // the table keeps its own.
    contentSizer->Add(graph, wxSizerFlags(1).Expand());
    return contentSizer;
}

// Changes the mode, the toolbar label and what the host knows. It neither loads anything nor
// rebuilds controls, so the description controls remain those of the mode given at construction.
void wxPelgorLookupEditorPanel::SetLookupMode(int newMode)
{
    mode = newMode;
    UpdateModeLabel();
    if (owner) owner->OnLookupEditorModeChanged(mode);
}

void wxPelgorLookupEditorPanel::UpdateModeLabel()
{
    elementLabel->SetLabel(GetMessageText(mode == lookup_mode_refmode ? key_lookup_refmode_set : key_lookup_element));
    // The two captions differ in length, so the toolbar is realized again to measure its items
    // before the panel is laid out.
    toolBar->Realize();
    toolBar->Refresh();
    Layout();
}

void wxPelgorLookupEditorPanel::LoadVariable(model_hnd from, int64_t sym, bool liveFlag, bool keepChoice)
{
    if (mode == lookup_mode_refmode) LoadReferenceMode(from, sym, keepChoice);
    else LoadLookup(from, sym, liveFlag, keepChoice);
}

// The choice's text is appended as it is, with no brackets or separator added. While subscripted
// is false, as FillElementChoice and LoadReferenceMode leave it, the result is the plain variable
// name.
wxString wxPelgorLookupEditorPanel::GetFullName() const
{
    wxString name = variableName;
    if (subscripted && elementChoice->GetSelection() != wxNOT_FOUND) name += elementChoice->GetStringSelection();
    return name;
}

void wxPelgorLookupEditorPanel::FillElementChoice()
{
    // Ranges have no elements in this engine: every lookup is one element, so the choice
    // stays hidden until subscripts expand.
    UpdateModeLabel();
    subscripted = false;
    elementChoice->Clear();
    elementChoice->Hide();
    elementLabel->Hide();
    toolBar->Realize();
}

// Loads through the shared lookup_edit buffer: edit_lookup fills it by full name and SetLookupData
// copies it into the panel. With keepChoice the element list and its selection are left alone,
// which OnElementChoice needs because the selection is what has just changed.
void wxPelgorLookupEditorPanel::LoadLookup(model_hnd from, int64_t sym, bool liveFlag, bool keepChoice)
{
    model = from;
    symbol = sym;
    live = liveFlag;
    const char *name = symbol_name_text(model, static_cast<uint32_t>(sym));
    variableName = wxString::FromUTF8(name ? name : "");
    // Must come before GetFullName, which reads the subscripted flag and the selection that this
    // call resets.
    if (!keepChoice) FillElementChoice();
    std::string full(GetFullName().utf8_str());
    edit_lookup(full.c_str(), 1, model, session_live_state());  // a failed load leaves the buffer empty
    history.clear();
    historyIndex = 0;
    UpdateGraphTitle();
    SetLookupData(lookup_edit.name, lookup_edit.record ? lookup_edit.record->labels : nullptr, lookup_edit.count,
                  lookup_edit.points, lookup_edit.capacity, lookup_edit.xmin, lookup_edit.xmax, lookup_edit.xstep,
                  lookup_edit.ymin, lookup_edit.ymax);
    UpdateHistoryTools();
}

// Shows one variable's points from the current reference-mode set, with the model's time range as
// the x axis. If the model has no sets it returns early, with model and symbol already changed but
// the points, history and graph as they were.
void wxPelgorLookupEditorPanel::LoadReferenceMode(model_hnd from, int64_t sym, bool keepChoice)
{
    model = from;
    symbol = sym;
    tag_model_settings *s = settings_of(model);
    if (!model || refmode_set_count(s) == 0) return;
    if (!keepChoice) {
        elementChoice->Clear();
        for (int32_t i = 0; i < refmode_set_count(s); i++) {
            tag_refmode_set *set = refmode_set(s, i);
            // A null set or store still adds an empty entry, so a position in the choice always
            // equals the set's index. OnElementChoice relies on this when it stores the selection
            // as the current set.
            wxString path = set && set->store ? wxString::FromUTF8(hblk_text(set->store, set->name)) : wxString();
            // Takes the file name from a path with either kind of slash and drops the last
            // extension: "runs/base.v2.ref" becomes "base.v2". The test for a dot is needed
            // because BeforeLast returns an empty string when there is none.
            wxString base = path.AfterLast('/').AfterLast('\\');
            elementChoice->Append(base.Contains(wxS(".")) ? base.BeforeLast('.') : base);
        }
        elementChoice->SetSelection(current_refmode_set_index(s));
    }
    elementChoice->Show();
    elementLabel->Show();
    UpdateModeLabel();

    // The x axis follows the model's time bounds. When a control variable is absent or is given by
    // an expression, 0 and 100 stand in.
    graph->fixedXMin = control_value(model, "INITIAL TIME", 0);
    graph->fixedXMax = control_value(model, "FINAL TIME", 100);
    wxString units = get_wxstring_units(model, static_cast<uint32_t>(sym), false);
    graph->SetYAxisLabel(units.empty() ? GetMessageText(key_lookup_no_units) : units);
    std::string timeText = builtin_time_name();
    uint32_t time = find_symbol(model, timeText.data(), 0);
    char *timeName = time ? symbol_display_name(model, time, 0) : nullptr;
    graph->SetXAxisLabel(wxString::FromUTF8(timeName ? timeName : "Time"));

    const char *name = symbol_name_text(model, static_cast<uint32_t>(sym));
    variableName = wxString::FromUTF8(name ? name : "");
    subscripted = false;
    // Cleared before the search, so a variable with no data in the set shows an empty grid and
    // graph instead of the previous variable's points.
    points.clear();
    history.clear();
    historyIndex = 0;
    UpdateGraphTitle();
    tag_refmode_set *set = refmode_set(s, current_refmode_set_index(s));
    for (int32_t i = 0; set && i < set->n_used; i++) {
        tag_refmode_slot *slot = refmode_slot(set, i);
        if (slot->variable != static_cast<uint32_t>(sym)) continue;
        if (const float *data = refmode_points(set, slot)) {
            // The slot's data holds all x values and then all y values. With n_points 3 the second
            // point is data[1] and data[4].
            for (int32_t k = 0; k < slot->n_points; k++) points.push_back({data[k], data[slot->n_points + k]});
            // The starting entry is added only when data was found. Otherwise history stays empty
            // and the first edit becomes entry 0.
            history.push_back(points);
        }
        // Only the first slot of the variable is used.
        break;
    }
    historyIndex = 0;
    FillPointsGrid();
    UpdateGraphPoints();
    UpdateHistoryTools();
}

void wxPelgorLookupEditorPanel::LoadFromLookupText(const wxString &text)
{
    std::string copy(text.utf8_str());
    // Parses the definition into the shared lookup_edit buffer, which the next call reads, and
    // returns the name found in it.
    char *name = lookup_to_text(copy.c_str(), nullptr, nullptr, 1);
    SetLookupData(lookup_edit.name, nullptr, lookup_edit.count, lookup_edit.points, lookup_edit.capacity,
                  lookup_edit.xmin, lookup_edit.xmax, lookup_edit.xstep, lookup_edit.ymin, lookup_edit.ymax);
    // Set after SetLookupData, which may itself put lookup_edit.name into variableName, and before
    // the title is drawn from it. A null name becomes an empty one.
    variableName = wxString::FromUTF8(name ? name : "");
    UpdateGraphTitle();
}

void wxPelgorLookupEditorPanel::UpdateGraphTitle()
{
    graph->SetLookupName(GetFullName());
    graph->RebuildGraph();
}

// Replaces everything shown and starts a new history. It does not call OnPointsChanged, so loading
// a lookup is not carried out again as if it were an edit. The unnamed float is the x step, which
// the panel does not use.
void wxPelgorLookupEditorPanel::SetLookupData(const char *name, char *const *labels, int32_t count,
                                              const float *buffer, int32_t capacity, float xMin, float xMax, float,
                                              float yMin, float yMax)
{
    if (descriptionText) descriptionText->Clear();
    SetRangeFields(xMin, xMax, yMin, yMax);
    graph->fixedXMin = xMin;
    graph->fixedXMax = xMax;
    graph->fixedYMin = yMin;
    graph->fixedYMax = yMax;
    points.clear();
    graph->SetXAxisLabel(wxString());
    graph->SetYAxisLabel(wxString());
    if (labels) {
        wxString description = wxString::FromUTF8(labels[0] ? labels[0] : "");
        // The description goes to the text box where the mode has one, otherwise straight into the
        // label.
        if (descriptionText) descriptionText->AppendText(description);
        else if (descriptionLabel) descriptionLabel->SetLabel(description);
        if (labels[1]) graph->SetXAxisLabel(wxString::FromUTF8(labels[1]));
        // The y axis shows its own caption if that is not empty, otherwise the units.
        if (labels[2] && *labels[2]) graph->SetYAxisLabel(wxString::FromUTF8(labels[2]));
        else if (labels[3]) graph->SetYAxisLabel(wxString::FromUTF8(labels[3]));
    }
    if (name) variableName = wxString::FromUTF8(name);
    // The y values start at capacity, not at count, because the buffer may have unused room. With
    // capacity 10 and count 3 the second point is buffer[1] and buffer[11].
    for (int32_t i = 0; buffer && i < count; i++) points.push_back({buffer[i], buffer[capacity + i]});
    // The loaded points become entry 0, the state that stepping back ends at.
    history.assign(1, points);
    historyIndex = 0;
    FillPointsGrid();
    UpdateGraphPoints();
    UpdateHistoryTools();
}

void wxPelgorLookupEditorPanel::SetRangeFields(float xMin, float xMax, float yMin, float yMax)
{
    const float values[] = {xMin, xMax, yMin, yMax};
    // Setting a cell from code sends no cell-changed event, so this does not run
    // OnRangeGridChanged.
    for (int r = 0; r < 4; r++) rangeGrid->SetCellValue(r, 0, wxString::Format(wxS("%f"), values[r]));
}

void wxPelgorLookupEditorPanel::ReadRangeFields()
{
    float *fields[] = {&lookup_edit.xmin, &lookup_edit.xmax, &lookup_edit.ymin, &lookup_edit.ymax};
    for (int r = 0; r < 4; r++) {
        double value;
        // A cell that is not a number leaves that bound in lookup_edit as it was.
        if (read_cell(rangeGrid->GetCellValue(r, 0), &value)) *fields[r] = static_cast<float>(value);
    }
}

// Keeps one blank row below the points, where a new point is typed: three points give four rows
// and an empty list gives one. Since it may add or delete rows, it must not run while the grid is
// still handling a cell edit.
void wxPelgorLookupEditorPanel::FillPointsGrid()
{
    const int rows = static_cast<int>(points.size()) + 1;
    if (pointsGrid->GetNumberRows() < rows) pointsGrid->AppendRows(rows - pointsGrid->GetNumberRows());
    if (pointsGrid->GetNumberRows() > rows) pointsGrid->DeleteRows(rows, pointsGrid->GetNumberRows() - rows);
    for (size_t i = 0; i < points.size(); i++) {
        pointsGrid->SetCellValue(static_cast<int>(i), 0, lookup_point_text(points[i].x));
        pointsGrid->SetCellValue(static_cast<int>(i), 1, lookup_point_text(points[i].y));
    }
    // The last row may still hold text from a longer list or from the point just typed, so it is
    // cleared explicitly.
    pointsGrid->SetCellValue(rows - 1, 0, wxString());
    pointsGrid->SetCellValue(rows - 1, 1, wxString());
}

void wxPelgorLookupEditorPanel::UpdateGraphPoints()
{
    graph->SetLookupPoints(points);
    graph->RebuildGraph();
}

// The common path for changes made outside the graph. points must be assigned first, because
// PushHistory, the grid and the graph all copy from it, and OnPointsChanged comes last so that it
// sees the finished state.
void wxPelgorLookupEditorPanel::SetPoints(std::vector<lookupPt> newPoints)
{
    points = std::move(newPoints);
    PushHistory();
    FillPointsGrid();
    UpdateGraphPoints();
    OnPointsChanged();
}

// Rebuilds the whole list from the grid rather than changing one point. A row with both cells
// empty is skipped, so blanking a row deletes its point. A row still half filled elsewhere is
// skipped too, and its text is lost when the grid is refilled.
void wxPelgorLookupEditorPanel::OnPointsGridChanged(wxGridEvent &event)
{
    const int row = event.GetRow();
    const bool xEmpty = pointsGrid->GetCellValue(row, 0).Strip(wxString::both).empty();
    const bool yEmpty = pointsGrid->GetCellValue(row, 1).Strip(wxString::both).empty();
    if (xEmpty != yEmpty) return;  // the other value is awaited
    std::vector<lookupPt> read;
    for (int r = 0; r < pointsGrid->GetNumberRows(); r++) {
        double x, y;
        if (read_cell(pointsGrid->GetCellValue(r, 0), &x) && read_cell(pointsGrid->GetCellValue(r, 1), &y))
            read.push_back({static_cast<float>(x), static_cast<float>(y)});
    }
    // A point typed in the last row moves to its place by x: after (0,1) and (2,3), typing (1,5)
    // puts it in the second row.
    sort_lookup_points_by_x(read);
    // the grid's rows change: let the grid finish its own handling of the edit first
    CallAfter([this, read] { SetPoints(read); });
}

// The graph already shows these points, so only the history, the grid and the receiver of changes
// are brought up to date.
void wxPelgorLookupEditorPanel::OnGraphPointsChanged()
{
    points = graph->GetLookupPoints();
    PushHistory();
    FillPointsGrid();
    OnPointsChanged();
}

// Shows the smallest range that covers every plot: x ranges 0 to 10 and 5 to 20 give 0 to 20. Only
// the first y axis of each plot counts. The grid's text changes, but the graph's fixed bounds do
// not.
void wxPelgorLookupEditorPanel::OnGraphRangesChanged()
{
    double xMin = DBL_MAX, xMax = -DBL_MAX, yMin = DBL_MAX, yMax = -DBL_MAX;
    for (wxPelgorGraph *g : graph->graphs) {
        xMin = std::min(xMin, g->xMin);
        xMax = std::max(xMax, g->xMax);
        if (!g->yAxes.empty()) {
            yMin = std::min(yMin, g->yAxes[0].min);
            yMax = std::max(yMax, g->yAxes[0].max);
        }
    }
    // With no plots the extremes still hold their DBL_MAX starting values, so the grid keeps its
    // text.
    if (graph->graphs.empty()) return;
    SetRangeFields(static_cast<float>(xMin), static_cast<float>(xMax), static_cast<float>(yMin),
                   static_cast<float>(yMax));
}

// Reads all four rows again, not just the edited one. Values pass through float, the precision in
// which SetLookupData receives its bounds. The history holds points only, so a range change adds
// no entry and stepping back does not undo it.
void wxPelgorLookupEditorPanel::OnRangeGridChanged(wxGridEvent &)
{
    // a bound that is not a number is left to the points, rather than set to a value that
    // would squeeze the plot to a line
    double *bounds[] = {&graph->fixedXMin, &graph->fixedXMax, &graph->fixedYMin, &graph->fixedYMax};
    for (int r = 0; r < 4; r++) {
        double value;
        *bounds[r] = read_cell(rangeGrid->GetCellValue(r, 0), &value) ? static_cast<double>(static_cast<float>(value))
                                                                       : DBL_MAX;
    }
    for (wxPelgorGraph *g : graph->graphs) g->CalculateAxisRanges(true);
    UpdateGraphPoints();
}

void wxPelgorLookupEditorPanel::OnClearAll()
{
    // Clearing an empty lookup would add a history entry that changes nothing.
    if (points.empty()) return;
    SetPoints({});
}

// Records the current points and drops any entries ahead of the index, so an edit after stepping
// back ends the old forward path. With four entries and index 1, two are kept, the new one is
// added and the index becomes 2. An empty history skips the cut, since resizing to 1 would insert
// a false empty state.
void wxPelgorLookupEditorPanel::PushHistory()
{
    if (!history.empty()) history.resize(static_cast<size_t>(historyIndex) + 1);
    history.push_back(points);
    historyIndex = static_cast<int>(history.size()) - 1;
    UpdateHistoryTools();
}

void wxPelgorLookupEditorPanel::UpdateHistoryTools()
{
    toolBar->EnableTool(toolBack, historyIndex >= 1);
    // The size is cast to int before 1 is subtracted. For an empty history an unsigned size would
    // wrap to a huge number and enable the tool.
    toolBar->EnableTool(toolForward, historyIndex < static_cast<int>(history.size()) - 1);
    toolBar->Refresh();
}

// Restores the previous entry without PushHistory, so the entries ahead survive for OnStepForward.
// OnPointsChanged still runs, because the restored points must go out like any other change. The
// method is public, so the limit is tested here as well as by the disabled tool.
void wxPelgorLookupEditorPanel::OnStepBack()
{
    if (historyIndex - 1 < 0 || history.empty()) {
        historyIndex = 0;
        wxMessageBox(GetMessageText(key_lookup_history_start), wxS("Message"), wxOK | wxCENTRE, this);
        return;
    }
    historyIndex--;
    points = history[static_cast<size_t>(historyIndex)];
    UpdateGraphPoints();
    FillPointsGrid();
    UpdateHistoryTools();
    OnPointsChanged();
}

void wxPelgorLookupEditorPanel::OnStepForward()
{
    if (historyIndex + 1 >= static_cast<int>(history.size())) {
        // Puts the index back on the last entry, or on 0 for an empty history, before reporting
        // the end.
        historyIndex = history.empty() ? 0 : static_cast<int>(history.size()) - 1;
        wxMessageBox(GetMessageText(key_lookup_history_end), wxS("Message"), wxOK | wxCENTRE, this);
        return;
    }
    historyIndex++;
    points = history[static_cast<size_t>(historyIndex)];
    UpdateGraphPoints();
    FillPointsGrid();
    UpdateHistoryTools();
    OnPointsChanged();
}

// Stores the choice as a preference as well as applying it. The tool is toggled here too because
// the constructor calls this without a click.
void wxPelgorLookupEditorPanel::OnShowTable(bool shown)
{
    session_preferences().lookup_editor_settings[0] = shown ? 1 : 0;
    toolBar->ToggleTool(toolTable, shown);
    contentSizer->Show(tableSizer, shown, true);
    toolBar->SetToolShortHelp(toolTable, GetMessageText(shown ? key_lookup_hide_table_help : key_lookup_show_table_help));
    centrePanel->Layout();
    Layout();
}

void wxPelgorLookupEditorPanel::SetDeleteMode(bool on)
{
    // The graph holds the deletion flag, and the tool's state and help text are kept in step with
    // it here.
    graph->deleteMode = on;
    toolBar->ToggleTool(toolDelete, on);
    toolBar->SetToolShortHelp(toolDelete, GetMessageText(on ? key_lookup_deleting_help : key_lookup_adding_help));
    toolBar->Refresh();
}

bool wxPelgorLookupEditorPanel::IsEditingGridCell() const
{
    return pointsGrid->IsCellEditControlShown() || rangeGrid->IsCellEditControlShown();
}

void wxPelgorLookupEditorPanel::OnToolClicked(wxCommandEvent &event)
{
    const int id = event.GetId();
    // A check tool has already changed its state when the event arrives, so the handler applies
    // the new state rather than flipping it.
    if (id == toolTable) OnShowTable(toolBar->GetToolToggled(toolTable));
    else if (id == toolDelete) SetDeleteMode(toolBar->GetToolToggled(toolDelete));
    else if (id == toolClear) OnClearAll();
    else if (id == toolCopy) OnCopyPoints();
    else if (id == toolPaste) OnPastePoints();
    else if (id == toolBack) OnStepBack();
    else if (id == toolForward) OnStepForward();
    else if (toolReset && id == toolReset) OnReset();
}

void wxPelgorLookupEditorPanel::OnElementChoice(wxCommandEvent &)
{
    if (mode == lookup_mode_refmode) {
        // Stored before the reload, because LoadReferenceMode reads the current set's index from
        // the settings and not from the choice.
        set_current_refmode_set_index(settings_of(model), elementChoice->GetSelection());
        LoadReferenceMode(model, symbol, true);
    } else {
        LoadLookup(model, symbol, live, true);
    }
}

// Passes the checkbox state to the graph and leaves the panel's points and history alone.
void wxPelgorLookupEditorPanel::OnSubModeCheck(wxCommandEvent &)
{
    graph->SetLookupModeOn(subModeCheck->GetValue());
}
