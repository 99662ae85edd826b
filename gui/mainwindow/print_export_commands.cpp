// The main window's print, print preview and page setup commands, and the sketch's export
// to SVG, PNG and PDF files; the sketch panel draws, the output printing routine prints.
#include "gui/mainwindow/command_ids.h"
#include "gui/mainwindow/wxPelgorTopWindow.h"
#include "gui/app_support/message_maps.h"
#include "gui/output/output_printing.h"
#include "gui/app_support/sketch_export_messages.h"

void wxPelgorTopWindow::BindPrintExportCommands()
{
    wxPelgorMainMenuBar *bar = m_menuBar;
    bar->BindCommand(this, id_print, &wxPelgorTopWindow::OnPrint);
    bar->BindCommand(this, id_print_preview, &wxPelgorTopWindow::OnPrintPreview);
    bar->BindCommand(this, id_page_setup, &wxPelgorTopWindow::OnPageSetup);
    bar->BindCommand(this, id_export_sketch, &wxPelgorTopWindow::OnCommand6187);
    bar->BindCommand(this, id_export_sketch_pdf, &wxPelgorTopWindow::ExportSketchFormat3);
    // the panel lives as long as the window: it handles its PNG command itself
    wxPelgorSketchPanel *panel = GetSketchPanel();
    Bind(wxEVT_MENU, &wxPelgorSketchPanel::OnExportPNG, panel, id_export_sketch_png);
    bar->SetCommandBuilt(id_export_sketch_png);
}

void wxPelgorTopWindow::OnPrint(wxCommandEvent &)
{
    wxPelgorSketchPanel *panel = GetSketchPanel();
    if (IsReadOnlyView() || !panel || !m_part.model) return;
    print_output(panel, panel, GetMessageText(key_sketch_print_title), true, panel->GetSelectionBounds(true),
                 panel->GetZoom());
}

void wxPelgorTopWindow::OnPrintPreview(wxCommandEvent &)
{
    wxPelgorSketchPanel *panel = GetSketchPanel();
    if (IsReadOnlyView() || !panel || !m_part.model) return;
    preview_output(panel, panel, GetMessageText(key_sketch_print_title), true, panel->GetSelectionBounds(true),
                   panel->GetZoom());
}

void wxPelgorTopWindow::OnPageSetup(wxCommandEvent &)
{
    set_up_output_page(this);
}

void wxPelgorTopWindow::ExportSketch(wxCommandEvent &, int format)
{
    if (m_sketchWindow) m_sketchWindow->ExportSketch(format);
}
