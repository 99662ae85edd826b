// What the lookup editor panel asks of the window that owns it (the main window): the
// model, whether a live simulation runs, undo points, the pending lookup points of a
// simulation set-up and a change of the editor's mode.
#pragma once

#include <cstdint>
#include <vector>

#include <wx/string.h>

#include "engine/model/model_block.h"
#include "gui/dialogs/lookupPt.h"

class wxPelgorLookupEditorHost {
public:
    virtual model_hnd GetLookupModel() = 0;
    virtual bool IsLookupLiveSimulationOn() = 0;
    // An undo point holding the model as it is now.
    virtual void LookupUndoPoint(const wxString &description) = 0;
    // The points the set-up gives the lookup of slot, replacing earlier ones; installed when
    // the pending changes are applied.
    virtual void SetPendingLookupPoints(int64_t slot, const std::vector<lookupPt> &points) = 0;
    virtual void OnLookupEditorModeChanged(int mode) = 0;

protected:
    ~wxPelgorLookupEditorHost() = default;
};
