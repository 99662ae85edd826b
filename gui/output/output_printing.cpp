// Printing, previewing and page set-up of the output windows.
#include "gui/output/output_printing.h"

#include <algorithm>
#include <memory>

#include <wx/cmndata.h>
#include <wx/display.h>
#include <wx/msgdlg.h>
#include <wx/print.h>
#include <wx/printdlg.h>
#include <wx/time.h>

#include "gui/app_support/gui_messages.h"
#include "gui/app_support/message_maps.h"
#include "gui/output/output_print_settings.h"
#include "gui/output/wxPelgorPrintout.h"

void print_output(wxWindow *window, wxPelgorPrintoutDrawClass *drawer, const wxString &title,
                  bool centre_single_page, const wxRect &content, double scale)
{
    wxPrintDialogData data(*output_print_data());
    wxPrinter printer(&data);
    wxPelgorPrintout printout(window, drawer, title, centre_single_page, content, scale);
    if (printer.Print(window, &printout, true)) *output_print_data() = printer.GetPrintDialogData().GetPrintData();
    else if (wxPrinter::GetLastError() == wxPRINTER_ERROR)
        wxMessageBox(GetMessageText(key_graph_print_failed), wxS("Message"), wxOK | wxCENTRE);
}

namespace {
const wxSize preview_size(600, 700);
// the room the preview leaves around its page, each side, with the page's shadow
constexpr int preview_page_margin = 40;

// The largest zoom of the preview's list (5 % steps up to 100 %) at which the whole page
// lies inside the canvas; 10 % at the least.
int zoom_to_fit(wxPrintPreview &preview)
{
    wxPrintout *printout = preview.GetPrintout();
    wxWindow *canvas = preview.GetCanvas();
    if (!printout || !canvas) return preview.GetZoom();
    int width_mm = 0, height_mm = 0, ppi_x = 0, ppi_y = 0;
    printout->GetPageSizeMM(&width_mm, &height_mm);
    printout->GetPPIScreen(&ppi_x, &ppi_y);
    if (width_mm <= 0 || height_mm <= 0 || ppi_x <= 0 || ppi_y <= 0) return preview.GetZoom();
    const wxSize room = canvas->GetClientSize() - wxSize(2 * preview_page_margin, 2 * preview_page_margin);
    const double across = room.x / (width_mm / 25.4 * ppi_x), down = room.y / (height_mm / 25.4 * ppi_y);
    const int percent = static_cast<int>(std::min(across, down) * 100) / 5 * 5;
    return std::clamp(percent, 10, 100);
}

// The top left corner of a frame of size centred on window, moved onto the display.
wxPoint centred_on(wxWindow *window, const wxSize &size)
{
    const wxRect over = window->GetScreenRect();
    const int index = wxDisplay::GetFromWindow(window);
    const wxRect screen = wxDisplay(index == wxNOT_FOUND ? 0u : static_cast<unsigned>(index)).GetClientArea();
    wxPoint at(over.x + (over.width - size.x) / 2, over.y + (over.height - size.y) / 2);
    at.x = std::max(screen.x, std::min(at.x, screen.GetRight() + 1 - size.x));
    at.y = std::max(screen.y, std::min(at.y, screen.GetBottom() + 1 - size.y));
    return at;
}

// A window manager may place a frame by its own rules, taking no notice of the place and
// size the program asked for (the preview frame landed in the top left corner, or came up a
// title bar high when the machine was busy): a move away from that place, or a shrink below
// that size, in the first seconds after showing is undone, once each.
void hold_place(wxFrame *frame)
{
    const wxPoint at = frame->GetPosition();
    const wxSize size = frame->GetSize();
    const wxLongLong until = wxGetLocalTimeMillis() + 3000;
    auto moved = std::make_shared<bool>(false);
    frame->Bind(wxEVT_MOVE, [frame, at, until, moved](wxMoveEvent &event) {
        event.Skip();
        if (*moved || frame->GetPosition() == at) return;
        *moved = true;
        if (wxGetLocalTimeMillis() <= until) frame->CallAfter([frame, at]() { frame->Move(at); });
    });
    auto shrunk = std::make_shared<bool>(false);
    frame->Bind(wxEVT_SIZE, [frame, size, until, shrunk](wxSizeEvent &event) {
        event.Skip();
        const wxSize now = frame->GetSize();
        if (*shrunk || (now.x >= size.x && now.y >= size.y)) return;
        *shrunk = true;
        if (wxGetLocalTimeMillis() <= until) frame->CallAfter([frame, size]() { frame->SetSize(size); });
    });
}
}  // namespace

void preview_output(wxWindow *window, wxPelgorPrintoutDrawClass *drawer, const wxString &title,
                    bool centre_single_page, const wxRect &content, double scale)
{
    wxPrintDialogData data(*output_print_data());
    auto *preview = new wxPrintPreview(new wxPelgorPrintout(window, drawer, title, centre_single_page, content, scale),
                                       new wxPelgorPrintout(window, drawer, title, centre_single_page, content, scale),
                                       &data);
    if (!preview->IsOk()) {
        delete preview;
        wxMessageBox(GetMessageText(key_graph_preview_failed), wxS("Message"), wxOK | wxCENTRE);
        return;
    }
    // over the window that asked (a sketch asks through its panel), centred on the main
    // window: an output window is too small to centre a preview on
    wxWindow *owner = wxGetTopLevelParent(window);
    wxWindow *main = owner && owner->GetParent() ? wxGetTopLevelParent(owner->GetParent()) : owner;
    auto *frame = new wxPreviewFrame(preview, owner, GetMessageText(key_graph_preview_title), wxDefaultPosition,
                                     preview_size, wxDEFAULT_FRAME_STYLE | wxFRAME_FLOAT_ON_PARENT, wxS("frame"));
    frame->InitializeWithModality(wxPreviewFrame_AppModal);
    // the sizer the initialisation sets may shrink the frame under a window manager
    frame->SetSize(preview_size);
    frame->Layout();
    if (main) frame->Move(centred_on(main, frame->GetSize()));
    const int zoom = zoom_to_fit(*preview);
    preview->SetZoom(zoom);
    if (wxPreviewControlBar *bar = frame->GetControlBar()) bar->SetZoomControl(zoom);
    hold_place(frame);
    frame->Show();
}

void set_up_output_page(wxWindow *parent)
{
    wxPageSetupDialogData *setup = output_page_setup_data();
    setup->SetPrintData(*output_print_data());
    wxPageSetupDialog dialog(parent, setup);
    if (dialog.ShowModal() != wxID_OK) return;
    *setup = dialog.GetPageSetupDialogData();
    *output_print_data() = setup->GetPrintData();
}
