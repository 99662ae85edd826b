// The frame every output window (graph, table, text) stands in: style and placement over
// the main window, the keep-open switch with its title suffix, the close protocol that
// keeps the list of open output windows current, the window menu's commands and the quit
// command. Its docked form, which hosts a classic engine window, lays its content out with
// a docking manager under a copy and save tool bar.
#pragma once

#include <functional>

#include <wx/frame.h>

#include "gui/output/wxPelgorAuiManager.h"
#include "gui/winemu/window_record.h"

class SetWorkBenchVarCallbackClass;

class wxPelgorOutputWindow : public wxFrame {
public:
    // parent: the main window, or null. The workbench callback is not used by the frame;
    // subclasses hand it to their content. The frame is made hidden; its creator shows it.
    // engineClassName names the classic engine window the frame hosts (empty for none);
    // docked gives the frame its docking manager and tool bar.
    wxPelgorOutputWindow(wxWindow *parent, SetWorkBenchVarCallbackClass *workbench, const wxString &title,
                         const wxString &engineClassName = wxString(), bool docked = false);
    ~wxPelgorOutputWindow() override;

    // 3 for the plain frame; the graph window 0, the table window 1, the text window 2.
    virtual int GetOutputWindowType() const { return 3; }
    // A kept window vetoes every close that may be vetoed; any other close goes on and
    // takes the window off the list of open output windows.
    virtual void OnClose(wxCloseEvent &event);
    // Brings the check marks of options several output windows share up to date.
    virtual void UpdateMenuChecks() {}
    // The first showing takes the window's place among the open output windows (see
    // output_placement.h); later ones leave it where the user put it.
    bool Show(bool show = true) override;

    bool IsKeptOpen() const { return m_keepOpen; }
    void SetKeptOpen(bool keep);
    const wxString &GetBaseTitle() const { return m_baseTitle; }
    // Strip windows of one request share a title and are raised together by the window menu.
    bool IsStripWindow() const { return m_stripWindow; }
    void SetStripWindow(bool strip) { m_stripWindow = strip; }
    // The engine title under which a text window is looked up again.
    const wxString &GetReuseKey() const { return m_reuseKey; }
    void SetReuseKey(const wxString &key) { m_reuseKey = key; }

    // Records the window procedure of the engine window class: none for an empty name, and
    // a failed assertion (still none) for a class it does not know. The frame never calls it.
    void Set_lpfnWndProc();
    winemu::PelgorWindowProc GetEngineWindowProc() const { return m_engineWindowProc; }
    const wxString &GetEngineClassName() const { return m_engineClassName; }
    bool IsDocked() const { return m_docked; }
    // The window becomes the frame's child and its content; docked, the centre pane.
    void SetContentWindow(wxWindow *window);
    wxWindow *GetContentWindow() const { return m_content; }
    // Not meant to be called (a failed assertion says so); docked, it makes the content
    // window the centre pane. The argument is not used.
    void AddNativeAUIWindow(void *nativeWindow);

    // The initial folder of save dialogs: the model's folder when the parent is a main
    // window, else empty.
    static wxString GetDefaultFolder(wxWindow *window);

    // What the frame asks of the main window, installed by the program at start: a main
    // window's model folder, the screen rectangle of its sketch (false: none), the screen
    // rectangle the drawing of the sketch's view takes (false, or empty: no drawing), and to
    // take a key of the model's (true when the main window's commands have it).
    struct tag_hooks {
        std::function<wxString(wxWindow *)> model_folder;
        std::function<bool(wxWindow *, wxRect *)> sketch_area;
        std::function<bool(wxWindow *, wxRect *)> drawing_area;
        std::function<bool(wxWindow *, const wxKeyEvent &)> model_key;
    };
    static void SetHooks(const tag_hooks &hooks);
    // The size a first report window of the wanted size opens at beside the other output
    // windows: `across` of them fit side by side into the part of the parent's sketch that
    // its drawing leaves free (see fit_to_free_area and free_area_beside_drawing).
    static wxSize FirstSizeBesideOthers(wxWindow *parent, const wxSize &wanted, int across);
    // A window that must leave the drawing in sight (the text windows) takes its place in
    // the part of the sketch beside the drawing; any other in the whole sketch.
    void SetLeavesDrawingSeen(bool leaves) { m_leavesDrawingSeen = leaves; }

    // The window menu: the entry's window (or strip group) shown and raised, counting from
    // the newest; index beyond the list raises nothing.
    static void RaiseWindowMenuEntry(int index);

protected:
    // Queues the engine's quit; the engine's quit sequence ends the program once the user
    // has answered its questions. Only when the engine cannot take the command now does
    // the frame ask the application to close by itself.
    void OnQuit(wxCommandEvent &event);
    void OnKeepOpen(wxCommandEvent &event);
    void OnCloseCommand(wxCommandEvent &event);
    void OnWindowMenu(wxCommandEvent &event);

private:
    static long FrameStyle(wxWindow *parent);
    static wxPoint InitialPosition(wxWindow *parent);
    // The screen area of parent's sketch a window opens in: the whole sketch, or with
    // besideDrawing the part of it the drawing leaves free. false without a sketch.
    static bool PlacementArea(wxWindow *parent, bool besideDrawing, wxRect *area);
    void TakePlace();
    // A command key the window has no use of its own for goes to its main window: the
    // model's keys (Ctrl+O, Ctrl+S, Ctrl+R, ...) work from every window of the model.
    void OnCharHook(wxKeyEvent &event);
    // The docked form's tool bar and its pane above the content.
    void AddToolBar();
    // What the tool bar's tools do in the plain frame: nothing.
    void OnCopy(wxCommandEvent &) {}
    void OnSave(wxCommandEvent &) {}

    bool m_keepOpen = false;
    bool m_placed = false;
    bool m_leavesDrawingSeen = false;
    bool m_stripWindow = false;
    wxString m_baseTitle;
    wxString m_reuseKey;
    winemu::PelgorWindowProc m_engineWindowProc = nullptr;
    bool m_docked = false;
    wxPelgorAuiManager m_manager;  // used by the docked form only
    wxWindow *m_content = nullptr;
    wxString m_engineClassName;
};
