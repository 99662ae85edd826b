// The per-constant record of a sensitivity-to-all run and its texts.
#include "gui/sens_to_all/wxPelgorSensToAllResult.h"

#include <wx/debug.h>

namespace {
// Keeps a pair of numbers per measure for one constant and turns them into chart texts. The pairs
// start as missing and are stored under a checked measure number. Labels read them through
// GetValueToUse, so they follow its floating-point-error rule.
bool valid_measure(int what) { return what >= 0 && what < sens_measure_count; }
}  // namespace

// Rests on the order of the measures: 3, the first percentage, and those after it are centred, 0
// to 2 are not.
bool sens_to_all_measure_is_centred(int what) { return what >= sens_percent_change_of_total; }

wxPelgorSensToAllResult::wxPelgorSensToAllResult(const wxString &parameter) : m_parameter(parameter)
{
    for (auto &pair : m_measures) pair[0] = pair[1] = missing_value;
}

void wxPelgorSensToAllResult::SetConstantValueUsedDefault(const double &value)
{
    m_default = value;
    m_label = m_parameter + wxS(" = ") + wxString::Format(wxS("%g"), value);
}

void wxPelgorSensToAllResult::SetConstantValueUsed(int index, const double &value)
{
    // The mask keeps the index inside the pair: 2 lands on 0, 3 on 1.
    m_valueUsed[index & 1] = value;
    m_valueText[index & 1] = wxString::Format(wxS("%g"), value);
}

void wxPelgorSensToAllResult::SetValueToUse(int what, const double &value, int index)
{
    wxCHECK_RET(valid_measure(what), wxS("SetValueToUse: unknown measure"));
    m_measures[what][index & 1] = value;
}

double wxPelgorSensToAllResult::GetValueToUse(int what, int index) const
{
    wxCHECK_MSG(valid_measure(what), missing_value, wxS("GetValueToUse: unknown measure"));
    // The flag hides the stored number without erasing it.
    if (m_fpError[index & 1]) return 0.0;
    return m_measures[what][index & 1];
}

wxString wxPelgorSensToAllResult::GetValueLableToUse(int what, bool isMinus) const
{
    wxCHECK_MSG(valid_measure(what), wxString(), wxS("GetValueLableToUse: unknown measure"));
    double value = GetValueToUse(what, isMinus ? 0 : 1);
    // 12.345 becomes "12.3 %" as a percentage and "12.3" otherwise.
    bool percent = what == sens_percent_change_of_total || what == sens_percent_change_at_end;
    return wxString::Format(percent ? wxS("%.3g %%") : wxS("%.3g"), value);
}
