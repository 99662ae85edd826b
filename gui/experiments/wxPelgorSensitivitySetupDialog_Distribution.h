// One distribution the sensitivity set-up knows: its full keyword and the label of each
// argument (empty for the minimum and maximum, whose columns have their own headers).
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

class wxPelgorSensitivitySetupDialog_Distribution {
public:
    explicit wxPelgorSensitivitySetupDialog_Distribution(const wxString &name) : m_name(name) {}
    void AddDistnParameter(const wxString &label) { m_labels.push_back(label); }
    const wxString &GetName() const { return m_name; }
    int GetNumDistributionParameters() const { return static_cast<int>(m_labels.size()); }
    // The label at index; empty for an index outside the labels.
    wxString GetDistributionParameter(int index) const
    {
        return index >= 0 && index < GetNumDistributionParameters() ? m_labels[index] : wxString();
    }

private:
    wxString m_name;
    wxArrayString m_labels;
};
