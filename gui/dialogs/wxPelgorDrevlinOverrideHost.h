// What the live override panel asks of the window that hosts it: the model and sketch view
// whose objects it edits, the object the sketch has selected, and a new live run (and the
// sketch brought in line) after an override changed.
#pragma once

#include "engine/model/model_block.h"
#include "engine/sketch/sketch_view.h"

class wxPelgorDrevlinOverrideHost {
public:
    virtual ~wxPelgorDrevlinOverrideHost() = default;
    virtual model_hnd GetOverrideModel() = 0;
    virtual tag_sketch_view *GetOverrideView() = 0;
    // The object index the sketch has selected, 0 for none.
    virtual int GetOverrideCurrentObject() = 0;
    // The override of the variable of object index changed: simulate again.
    virtual void OverrideApplied(int index) = 0;
};
