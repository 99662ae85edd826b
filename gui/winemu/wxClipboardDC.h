// A drawing context that records what is drawn on it as a one-page PDF document, in
// memory or in a file: the engine's picture copies of graphs and diagrams. The recording
// can go to the clipboard (as PDF, with a bitmap beside it for programs that take no PDF)
// and can be drawn again into another drawing context.
//
// States: recording (from construction) -> closed (CloseMetafile; the PDF is complete).
// Drawing records only while recording; AddToClipboard and PlayMetafile need it closed.
#pragma once

#include <string>

#include <wx/dc.h>

class wxClipboardDCImpl;

class wxClipboardDC : public wxDC {
public:
    // width and height of the page in hundredths of a millimetre. file_name (UTF-8) may be
    // null: the PDF is kept in memory. A page with no width or height records nothing: it
    // can be drawn on, but it makes no PDF, goes to no clipboard and plays back nothing.
    // measure is the reference drawing context (sizes without a window extent); required.
    wxClipboardDC(const char *file_name, wxDC *measure, int width, int height);

    // Maps logical coordinates 0..width across and 0..height down onto the whole page,
    // on top of any mapping already in force. A width or height of 0 or less is ignored.
    void SetWindowExt(int width, int height);
    // The recording keeps its origin at the page's top left.
    void SetWindowOrg(int, int) {}
    // Ends the recording and completes the PDF; a second call does nothing.
    void CloseMetafile();
    // Puts the PDF (and a bitmap of it) on the open clipboard; false while still
    // recording, without a PDF in memory, or when the clipboard refuses.
    bool AddToClipboard();
    // Draws the picture into target, fitted into destination (target's pixels) with its
    // aspect ratio kept; false while recording or when nothing was recorded.
    bool PlayMetafile(wxDC &target, const wxRect &destination);

    // The PDF bytes when recorded to memory; empty before CloseMetafile.
    const std::string &GetPdfData() const;
    // Page size in points (1/72 inch), truncated.
    wxSize GetPageSize() const;

private:
    wxClipboardDCImpl *Impl() const;
};
