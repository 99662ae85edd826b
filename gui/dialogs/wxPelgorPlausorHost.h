// What the model-test panel asks of the window that owns it (the main window): the model
// and the three runs its buttons start.
#pragma once

#include <cstdint>

#include <wx/string.h>

#include "engine/model/model_block.h"

class wxWindow;

class wxPelgorPlausorHost {
public:
    virtual model_hnd GetPlausorModel() = 0;
    // The tests of every constraint that passes the filters.
    virtual void RunAllPlausorTests(wxWindow *parent) = 0;
    // The tests of one constraint (its symbol), name as the user reads it.
    virtual void RunOnePlausorTest(uint32_t constraint, const wxString &name, wxWindow *parent) = 0;
    // One simulation with the test inputs chosen by hand.
    virtual void RunPlausorJob(wxWindow *parent) = 0;

protected:
    ~wxPelgorPlausorHost() = default;
};
