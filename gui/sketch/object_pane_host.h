// What a floating object panel (the options of one variable word, arrow, valve, comment or
// input/output object) asks of the main window whose floating pane holds it.
#pragma once

#include <cstdint>

#include <wx/string.h>

class wxPelgorSketchPanel;
struct tag_model_window_part;

// The index of no object: the panels keep it while they are not attached to one.
constexpr uint32_t no_sketch_object = 0xFFFFFFFFu;

class wxPelgorObjectPaneHost {
public:
    virtual ~wxPelgorObjectPaneHost() = default;
    // Records an undo point after a change: kind 1 keeps a copy of the whole model.
    virtual void URPoint(const wxString &description, int kind, int flags) = 0;
    // Redraws object index of the shown view together with its valve or flow-word partner.
    virtual void RefreshSketchObject(int index) = 0;
    // The sketch panel of the window, null while none is shown.
    virtual wxPelgorSketchPanel *GetSketchPanel() const = 0;
    // Closes the pane of kind (property_pane_...) when it is open. Deferred: after the event
    // handler that asked has returned, as a panel asks from inside its own handlers.
    virtual void CloseObjectPane(int kind, bool deferred) = 0;
    // Opens symbol in the equation editor (object: the word it belongs to); 0 when shown.
    virtual int EditVariableEquation(uint32_t symbol, int object, int flag) = 0;
    // An input/output object's page wrote object index: its shown window is made again and
    // one undo point recorded.
    virtual void OnIOObjectPropertiesChanged(int) {}
    // The folder of the model, where picked link files are kept relative to.
    virtual wxString GetModelDirectory() { return wxString(); }
    // Fills choice with the names of the analysis tools a sketch object can show.
    virtual void FillAnalysisToolChoice(class wxItemContainer *) {}
    // Opens the custom graph editor on the model's definition of that name, over parent.
    virtual void EditCustomGraphDefinition(const wxString &, class wxWindow *) {}
};
