// The lookup editor's points through the clipboard as plain text: written as a line of x
// values and a line of y values, read in that form or as one x, y pair per line.
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/msgdlg.h>
#include <wx/tokenzr.h>

#include "gui/app_support/message_maps.h"
#include "gui/dialogs/lookup_number_text.h"
#include "gui/app_support/lookup_messages.h"
#include "gui/dialogs/wxPelgorLookupEditorPanel.h"

std::vector<float> wxPelgorLookupEditorPanel::ParseNumberLine(const wxString &line)
{
    std::vector<float> numbers;
    wxStringTokenizer tokens(line, wxS(" \t\r\n,"), wxTOKEN_STRTOK);
    while (tokens.HasMoreTokens()) {
        double value;
        if (!tokens.GetNextToken().ToCDouble(&value)) break;
        numbers.push_back(static_cast<float>(value));
    }
    return numbers;
}

std::vector<lookupPt> wxPelgorLookupEditorPanel::PointsFromText(const wxString &text)
{
    std::vector<std::vector<float>> lines;
    wxStringTokenizer rows(text, wxS("\n"), wxTOKEN_STRTOK);
    while (rows.HasMoreTokens()) {
        wxString row = rows.GetNextToken();
        if (row.Strip(wxString::both).empty()) continue;
        lines.push_back(ParseNumberLine(row));
    }
    std::vector<lookupPt> read;
    if (lines.size() == 2 && !lines[0].empty() && !lines[1].empty()) {
        for (size_t j = 0; j < lines[0].size() && j < lines[1].size(); j++) read.push_back({lines[0][j], lines[1][j]});
    } else if (lines.size() != 2) {
        // one point per line; leading lines without numbers (header rows) are passed over,
        // reading stops at the first later line without a pair
        size_t i = 0;
        while (i < lines.size() && lines[i].empty()) i++;
        for (; i < lines.size() && lines[i].size() >= 2; i++) read.push_back({lines[i][0], lines[i][1]});
    }
    sort_lookup_points_by_x(read);
    return read;
}

wxString wxPelgorLookupEditorPanel::PointsToText(const std::vector<lookupPt> &points)
{
    wxString xs, ys;
    for (size_t i = 0; i < points.size(); i++) {
        if (i) {
            xs += wxS("\t");
            ys += wxS("\t");
        }
        xs += lookup_point_text(points[i].x);
        ys += lookup_point_text(points[i].y);
    }
    return xs + wxS("\n") + ys;
}

void wxPelgorLookupEditorPanel::OnCopyPoints()
{
    wxClipboardLocker locker;
    if (!locker) return;
    wxTheClipboard->SetData(new wxTextDataObject(PointsToText(points)));
}

void wxPelgorLookupEditorPanel::OnPastePoints()
{
    wxString text;
    {
        wxClipboardLocker locker;
        if (!locker || !wxTheClipboard->IsSupported(wxDF_UNICODETEXT)) return;
        wxTextDataObject data;
        if (!wxTheClipboard->GetData(data)) return;
        text = data.GetText();
    }
    std::vector<lookupPt> read = PointsFromText(text);
    if (read.empty()) {
        ShowPasteError(text);
        return;
    }
    SetPoints(read);
}

void wxPelgorLookupEditorPanel::ShowPasteError(const wxString &text)
{
    wxString shown = text.length() > 40 ? text.Left(32) + wxS("...") : text;
    wxMessageBox(wxString::Format(GetMessageText(key_lookup_paste_error), shown), wxS("Message"), wxOK | wxCENTRE);
}
