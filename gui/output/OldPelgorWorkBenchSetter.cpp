// The program's workbench setter.
#include "gui/output/OldPelgorWorkBenchSetter.h"

#include "engine/session/workbench.h"

void OldPelgorWorkBenchSetter::SetWorkBenchVar(const wxString &variable)
{
    wxScopedCharBuffer text = variable.utf8_str();
    set_workbench_variable_from_text(text.data(), 0, -1, 1, 0, 1, nullptr);
}

OldPelgorWorkBenchSetter *app_workbench_setter()
{
    static OldPelgorWorkBenchSetter setter;
    return &setter;
}
