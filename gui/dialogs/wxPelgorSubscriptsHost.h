// What the subscripts pane asks of the window that owns it (the main window): the model,
// whether its ranges may be edited now, the refresh of the other views after a change of
// active elements, and the range edits themselves.
#pragma once

#include <cstdint>

#include <wx/string.h>

#include "engine/model/model_block.h"

class wxWindow;

class wxPelgorSubscriptsHost {
public:
    virtual model_hnd GetSubscriptsModel() = 0;
    // Not read-only, the model not held by a run, the equation editor free.
    virtual bool CanEditSubscriptRanges() = 0;
    // The other views show the active elements as they are now (the pane itself stays).
    virtual void RefreshAfterActiveElements() = 0;
    // The equation editor pane on a range.
    virtual void EditSubscriptRangeEquation(uint32_t range) = 0;
    // A new variable of that name; 0 with *message saying why not (empty: nothing typed).
    virtual uint32_t AddSubscriptRangeName(const wxString &name, wxString *message) = 0;
    // Deletes the variable again (a new range whose dialog was cancelled).
    virtual void DeleteSubscriptRange(uint32_t range) = 0;
    virtual void SubscriptsUndoPoint(const wxString &description) = 0;

protected:
    ~wxPelgorSubscriptsHost() = default;
};
