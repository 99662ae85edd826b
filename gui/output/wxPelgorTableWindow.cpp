// The table window: its menus, saving and copying the table as text, printing it over
// pages, select all and font steps, and the remembered place of the last closed one.
#include "gui/output/wxPelgorTableWindow.h"

#include <algorithm>

#include <wx/accel.h>
#include <wx/clipbrd.h>
#include <wx/display.h>
#include <wx/ffile.h>
#include <wx/filedlg.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/printdlg.h>
#include <wx/settings.h>
#include <wx/sizer.h>

#include "gui/app_support/file_dialogs.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/message_maps.h"
#include "gui/output/output_print_settings.h"
#include "gui/output/output_printing.h"
#include "gui/output/output_window_ids.h"
#include "gui/output/wxPelgorGrid.h"
#include "gui/output/wxPelgorTableWidget.h"

namespace {
// The last closed table window's frame and widget rectangles; unset while x is -1.
wxRect lastWindowRect(-1, -1, -1, -1);
// Holds a real size only once lastWindowRect is set; OnClose sets the two together.
wxRect lastWidgetRect(0, 0, 0, 0);

const wxString &text(long key) { return GetMessageText(key); }

// The same limit of 60 zeros that AutoSizeLabels puts on the row labels, measured in the current
// label font, so it grows with the zoom.
int zeros_width(wxGrid *grid)
{
    wxFont font = grid->GetLabelFont();
    int w = 0, h = 0;
    grid->GetTextExtent(wxString(wxS('0'), 60), &w, &h, nullptr, nullptr, &font);
    return w;
}
}  // namespace

wxPelgorTableWindow::wxPelgorTableWindow(wxWindow *parent, SetWorkBenchVarCallbackClass *workbench,
                                         const wxString &title, bool timeRunningDown)
    : wxPelgorOutputWindow(parent, workbench, title)
{
    tableWidget = new wxPelgorTableWidget(false, this, workbench, timeRunningDown);
    // Frozen until the window has its menus and size, so that the empty grid is not painted at
    // sizes that change at once.
    tableWidget->Freeze();
    auto *sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(tableWidget, 1, wxEXPAND);
    SetSizer(sizer);

    auto *file = new wxMenu;
    file->AppendCheckItem(id_output_keep_open, text(key_keep_window), text(key_help_keep_window));
    file->Append(id_table_save, text(key_save), text(key_help_save_table));
    file->AppendSeparator();
    file->Append(id_table_print, text(key_print), text(key_help_print_table));
    file->Append(id_table_print_preview, text(key_preview), text(key_help_preview));
    file->Append(id_table_page_setup, text(key_page_setup), text(key_help_page_setup));
    file->AppendSeparator();
    file->Append(id_output_close, text(key_close_window), text(key_help_close_table));
    auto *edit = new wxMenu;
    edit->Append(id_table_copy, text(key_copy));
    edit->Append(id_table_select_all, text(key_select_all));
    edit->AppendSeparator();
    edit->Append(id_table_font_larger, text(key_zoom_in));
    edit->Append(id_table_font_smaller, text(key_zoom_out));
    auto *bar = new wxMenuBar;
    bar->Append(file, text(key_menu_file));
    bar->Append(edit, text(key_menu_edit));
    SetMenuBar(bar);

    Bind(wxEVT_MENU, &wxPelgorTableWindow::OnSave, this, id_table_save);
    Bind(wxEVT_MENU, &wxPelgorTableWindow::OnPrint, this, id_table_print);
    Bind(wxEVT_MENU, &wxPelgorTableWindow::OnPrintPreview, this, id_table_print_preview);
    Bind(wxEVT_MENU, &wxPelgorTableWindow::OnPageSetup, this, id_table_page_setup);
    Bind(wxEVT_MENU, &wxPelgorTableWindow::OnCopy, this, id_table_copy);
    Bind(wxEVT_MENU, &wxPelgorTableWindow::OnSelectAll, this, id_table_select_all);
    Bind(wxEVT_MENU, &wxPelgorTableWindow::OnFontLarger, this, id_table_font_larger);
    Bind(wxEVT_MENU, &wxPelgorTableWindow::OnFontSmaller, this, id_table_font_smaller);
    // Delete and Backspace close the window, through the same command as the menu's close item.
    wxAcceleratorEntry keys[] = {{wxACCEL_NORMAL, WXK_DELETE, id_output_close}, {wxACCEL_NORMAL, WXK_BACK, id_output_close}};
    SetAcceleratorTable(wxAcceleratorTable(2, keys));
    if (lastWindowRect.x != -1) SetSize(lastWindowRect, wxSIZE_AUTO);
    tableWidget->Thaw();
}

// The first call sizes labels and columns and places the window. Later calls, after new data, only
// widen the row labels if needed and bring the window to the front, so the user's column widths,
// window size and place stay.
void wxPelgorTableWindow::FitAndShow(bool first)
{
    wxGrid *grid = tableWidget->grid;
    if (first) {
        tableWidget->AutoSizeLabels();
        tableWidget->FitColumnsToText();
    } else {
        int cap = zeros_width(grid);
        int previous = grid->GetRowLabelSize();
        if (previous < cap) {
            grid->SetRowLabelSize(wxGRID_AUTOSIZE);
            int a = grid->GetRowLabelSize();
            // The labels only grow here. With a factor of 1.05 and a limit of 480, an old width of
            // 120 becomes 210 when the automatic one is 200, but stays 120 when that is 100.
            // Setting the automatic size changed the grid, so the old width has to be put back in
            // that case.
            grid->SetRowLabelSize(std::max(previous, std::min(static_cast<int>(a * tableWidget->labelSizeFactor), cap)));
        }
    }
    // A window that lies on no display is measured against the first one, since wxNOT_FOUND is not
    // a valid display index.
    wxRect display = wxDisplay(wxDisplay::GetFromWindow(this) == wxNOT_FOUND ? 0u
                                                                               : static_cast<unsigned>(wxDisplay::GetFromWindow(this)))
                         .GetGeometry();
    int dw = display.width, dh = display.height;
    int cols = grid->GetNumberCols(), rows = grid->GetNumberRows();
    // One column and one row stand for all, which fits the uniform sizes that FitColumnsToText and
    // SetTableFont give. An empty table counts as 100 by 50 pixels.
    int contentW = grid->GetRowLabelSize() + (cols >= 1 ? cols * grid->GetColSize(0) : 100) + 16;
    int contentH = grid->GetColLabelSize() + (rows >= 1 ? rows * grid->GetRowSize(0) : 50) + 16;
    int vscroll = wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this);
    int hscroll = wxSystemSettings::GetMetric(wxSYS_HSCROLL_Y, this);
    // The width follows the content up to 40 percent of the display: on 1920 pixels with a 17
    // pixel scroll bar the limit is 751. The height is always taken from the display, however few
    // rows there are.
    int w = std::min(contentW, static_cast<int>(dw * 0.4) - vscroll);
    int h = static_cast<int>(dh * 0.4) - 24 - hscroll;
    // A scroll bar along one side takes room from the other direction, so that direction is
    // enlarged by the bar's thickness.
    if (w < contentW) h += hscroll;
    if (h < contentH) w += vscroll;
    if (!first) {
        Refresh();
        Show();
        Raise();
        return;
    }
    // The widget fills the client area, so its remembered size is the client size to set. The
    // window's own rectangle includes the frame and serves only for the place.
    if (lastWindowRect.x != -1) {
        w = lastWidgetRect.width;
        h = lastWidgetRect.height;
    }
    SetClientSize(w, h);
    wxPoint at = GetScreenPosition();
    wxSize size = GetSize();
    // A window that would run off the bottom goes near the top: at 700 with a height of 450 on a
    // display of 1080 it moves to 24. The size is read after SetClientSize, so it includes the
    // frame. A remembered place, applied last, overrides both corrections.
    if (at.y + size.y > dh) at.y = std::min(24, dh - size.y);
    if (at.x + size.x > dw) at.x = dw - size.x;
    if (lastWindowRect.x != -1) at = lastWindowRect.GetPosition();
    Move(at);
    Show();
}

void wxPelgorTableWindow::OnClose(wxCloseEvent &event)
{
    // remembered also when a kept window then refuses
    lastWidgetRect = tableWidget->GetRect();
    lastWindowRect = GetRect();
    wxPelgorOutputWindow::OnClose(event);
}

// Texts are read through the grid, so virtual and string tables work alike. The functions hold the
// grid's pointer and copy no cells: the source must be used while the grid lives, and it gives the
// texts of that moment.
tag_table_text_source wxPelgorTableWindow::TextSource() const
{
    wxGrid *grid = tableWidget->grid;
    tag_table_text_source src;
    src.rows = grid->GetNumberRows();
    src.cols = grid->GetNumberCols();
    src.corner = grid->GetName();
    src.colLabel = [grid](int c) { return grid->GetColLabelValue(c); };
    src.rowLabel = [grid](int r) { return grid->GetRowLabelValue(r); };
    src.cell = [grid](int r, int c) { return grid->GetCellValue(r, c); };
    return src;
}

// Takes the whole table whatever is selected, unlike CopyText.
wxString wxPelgorTableWindow::SaveText() const
{
    tag_table_text_source src = TextSource();
    return table_block_text(src, 0, 0, src.rows - 1, src.cols - 1, true, false);
}

// The remembered block decides what is copied. A left column of -2, its starting value, means no
// block was ever picked, and the whole table is taken. A right column of -1 means there is no
// block but maybe a cursor cell; otherwise the block's corners, both included, are used.
wxString wxPelgorTableWindow::CopyText() const
{
    tag_table_text_source src = TextSource();
    const wxGridCellCoords &from = tableWidget->selectionTopLeft, &to = tableWidget->selectionBottomRight;
    if (from.GetCol() == -2) return table_block_text(src, 0, 0, src.rows - 1, src.cols - 1, false, true);
    if (to.GetCol() != -1) return table_block_text(src, from.GetRow(), from.GetCol(), to.GetRow(), to.GetCol(), false, true);
    wxGrid *grid = tableWidget->grid;
    if (grid->GetGridCursorRow() < 0 || grid->GetGridCursorCol() < 0) return wxString();
    wxString cell = grid->GetCellValue(grid->GetGridCursorRow(), grid->GetGridCursorCol());
    // A single cell does not pass through table_block_text, so its decimal separators are swapped
    // here.
    SwapDecimalSeparators(cell);
    return cell;
}

bool wxPelgorTableWindow::SaveTo(const wxString &path) const
{
    // Binary mode keeps the line ends just as SaveText made them; text mode would change them on
    // Windows.
    wxFFile file(path, wxS("wb"));
    if (!file.IsOpened()) return false;
    // the buffer may point into the string: keep the string alive while writing
    const wxString saved = SaveText();
    wxScopedCharBuffer bytes = saved.utf8_str();
    bool ok = file.Write(bytes.data(), bytes.length()) == bytes.length();
    // Close comes first so that it runs even after a failed write. Its own result counts too, as
    // buffered bytes may reach the disk only then.
    return file.Close() && ok;
}

void wxPelgorTableWindow::OnSave(wxCommandEvent &)
{
    wxFileDialog dialog(this, text(key_help_save_table), GetDefaultFolder(this), wxString(), text(key_table_file_types),
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT, wxDefaultPosition, wxDefaultSize, wxS("filedlg"));
    if (ShowFileDialog(dialog) != wxID_OK) return;
    SaveTo(ChosenFilePath(dialog));
}

void wxPelgorTableWindow::OnCopy(wxCommandEvent &)
{
    // The locker closes the clipboard on every way out. The clipboard takes ownership of the data
    // object, so it is not deleted here.
    wxClipboardLocker lock;
    if (!lock) return;
    wxTheClipboard->SetData(new wxTextDataObject(CopyText()));
}

void wxPelgorTableWindow::OnSelectAll(wxCommandEvent &)
{
    wxGrid *grid = tableWidget->grid;
    int lastRow = grid->GetNumberRows() - 1, lastCol = grid->GetNumberCols() - 1;
    // Works as a switch: when the remembered block already covers the whole table, the command
    // clears the selection instead.
    if (tableWidget->selectionTopLeft == wxGridCellCoords(0, 0) &&
        tableWidget->selectionBottomRight == wxGridCellCoords(lastRow, lastCol)) {
        grid->ClearSelection();
        tableWidget->SetSomeCellSelected(false);
        return;
    }
    grid->SelectAll();
    // The corners are stored here so that CopyText and the test above see the whole table as the
    // block.
    tableWidget->selectionTopLeft = wxGridCellCoords(0, 0);
    tableWidget->selectionBottomRight = wxGridCellCoords(lastRow, lastCol);
}

// The zoom is counted from tableFont, which stays as it is, while the label font carries the zoom
// so far. With a base of 10 points, a step that brings the label font from 12 to 14 sets the scale
// to 1.4, so rounding does not build up in the base. A base of 0 or less has no point size to
// divide by.
void wxPelgorTableWindow::StepFont(bool larger)
{
    wxGridUpdateLocker batch(tableWidget->grid);
    int base = tableWidget->tableFont.GetPointSize();
    if (base <= 0) return;
    wxFont font = tableWidget->grid->GetLabelFont();
    if (larger) font.MakeLarger();
    else font.MakeSmaller();
    tableWidget->SetScale(static_cast<double>(font.GetPointSize()) / base);
}

void wxPelgorTableWindow::OnFontLarger(wxCommandEvent &) { StepFont(true); }
void wxPelgorTableWindow::OnFontSmaller(wxCommandEvent &) { StepFont(false); }

// The size of the whole grid with its labels, at the current zoom and not just the part in view.
wxRect wxPelgorTableWindow::ContentRect() const
{
    wxGrid *grid = tableWidget->grid;
    int w = grid->GetRowLabelSize(), h = grid->GetColLabelSize();
    for (int c = 0; c < grid->GetNumberCols(); c++) w += grid->GetColSize(c);
    for (int r = 0; r < grid->GetNumberRows(); r++) h += grid->GetRowSize(r);
    return wxRect(0, 0, w, h);
}

void wxPelgorTableWindow::OnPrint(wxCommandEvent &)
{
    print_output(this, this, text(key_table_print_title), false, ContentRect());
}

void wxPelgorTableWindow::OnPrintPreview(wxCommandEvent &)
{
    preview_output(this, this, text(key_table_print_title), false, ContentRect());
}

void wxPelgorTableWindow::OnPageSetup(wxCommandEvent &) { set_up_output_page(this); }

// Enlarges content by the gaps that page breaks leave, so that enough pages are counted. Sizes of
// at least 1 keep the remainder below from dividing by zero.
void wxPelgorTableWindow::MeasureForPrinting(wxDC *, wxRect &content, wxRect page)
{
    wxGrid *grid = tableWidget->grid;
    int pw = std::max(page.width, 1), ph = std::max(page.height, 1);
    // a row or column that would cross a page edge starts the next page
    auto walk = [](int first, int count, auto size, int pageSize, int &grow) {
        int at = 0;
        // Index -1 is the label row or column, which takes up room on the first page before the
        // data.
        for (int i = first; i < count; i++) {
            int s = size(i);
            int o = at % pageSize;
            // With a page of 100, labels of 20 and rows of 30, the third row would start at 80 and
            // end at 110, so 21 is added and it starts a new page. A row that ends exactly at 100
            // stays. One as large as a page or larger is not moved, since no page could hold it
            // whole with room to spare.
            if (s < pageSize && o + s > pageSize) {
                grow += pageSize - o + 1;
                o = 0;
            }
            at = o + s;
        }
    };
    walk(-1, grid->GetNumberRows(), [grid](int r) { return r == -1 ? grid->GetColLabelSize() : grid->GetRowSize(r); }, ph,
         content.height);
    walk(-1, grid->GetNumberCols(), [grid](int c) { return c == -1 ? grid->GetRowLabelSize() : grid->GetColSize(c); }, pw,
         content.width);
    content.width += 1;
    content.height += 1;
}

void wxPelgorTableWindow::DrawForPrinting(wxDC *dc, wxRect page) { tableWidget->DrawCells(*dc, page); }
