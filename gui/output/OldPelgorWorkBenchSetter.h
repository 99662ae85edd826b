// The program's one workbench setter: a name picked in any output window (a text label, a
// table header, a legend) becomes the engine's workbench variable.
#pragma once

#include "gui/output/SetWorkBenchVarCallbackClass.h"

class OldPelgorWorkBenchSetter : public SetWorkBenchVarCallbackClass {
public:
    // The whole name, as UTF-8, to the engine; a name that is no variable changes nothing.
    void SetWorkBenchVar(const wxString &variable) override;
};

// The setter every output window the program makes is given.
OldPelgorWorkBenchSetter *app_workbench_setter();
