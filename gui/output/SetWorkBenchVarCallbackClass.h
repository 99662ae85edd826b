// The one operation through which a window hands a picked variable name on, making that
// variable the workbench variable.
#pragma once

#include <wx/string.h>

class SetWorkBenchVarCallbackClass {
public:
    virtual ~SetWorkBenchVarCallbackClass() = default;
    virtual void SetWorkBenchVar(const wxString &variable) = 0;
};
