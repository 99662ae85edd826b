// One constant of a sensitivity-to-all run: the numbers of its -10 % and +10 % runs, the
// values used, whether a run stopped on a floating-point error, the measures of each run
// against the base run for every kind of measure, and the texts the chart shows of them.
// Index 0 is the -10 % run, index 1 the +10 % run; the Minus and Plus forms address the same.
#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>

#include "engine/runtime/gv.h"
#include "engine/analysis/sens_report.h"

// The measures are the report's (sens_measure); keep the label formats in
// wxPelgorSensToAllResult.cpp in step with them.

// True for the measures whose bars start at the centre of the plot (they can go either way).
bool sens_to_all_measure_is_centred(int what);

class wxPelgorSensToAllResult {
public:
    explicit wxPelgorSensToAllResult(const wxString &parameter);

    wxString GetParameter() const { return m_parameter; }
    const wxString &GetLabel() const { return m_label; }
    double GetDefaultValue() const { return m_default; }
    void SetConstantValueUsedDefault(const double &value);

    void SetConstantValueUsed(int index, const double &value);
    void SetConstantValueUsedMinus(const double &value) { SetConstantValueUsed(0, value); }
    void SetConstantValueUsedPlus(const double &value) { SetConstantValueUsed(1, value); }
    double GetConstantValueUsed(int index) const { return m_valueUsed[index & 1]; }
    double GetConstantValueUsedMinus() const { return m_valueUsed[0]; }
    double GetConstantValueUsedPlus() const { return m_valueUsed[1]; }
    wxString GetParamValueUsed(int index) const { return m_valueText[index & 1]; }
    wxString GetParamValueUsedMinus() const { return m_valueText[0]; }
    wxString GetParamValueUsedPlus() const { return m_valueText[1]; }

    void SetRunNumber(int run, int index) { m_runNumber[index & 1] = run; }
    void SetRunNumberMinus(int run) { m_runNumber[0] = run; }
    void SetRunNumberPlus(int run) { m_runNumber[1] = run; }
    int GetRunNumber(int index) const { return m_runNumber[index & 1]; }
    int GetRunNumberMinus() const { return m_runNumber[0]; }
    int GetRunNumberPlus() const { return m_runNumber[1]; }

    void SetRunHadFPError(bool error, int index) { m_fpError[index & 1] = error; }
    void SetRunHadFPErrorMinus(bool error) { m_fpError[0] = error; }
    void SetRunHadFPErrorPlus(bool error) { m_fpError[1] = error; }
    bool GetRunHadFPError(int index) const { return m_fpError[index & 1]; }
    bool GetRunHadFPErrorMinus() const { return m_fpError[0]; }
    bool GetRunHadFPErrorPlus() const { return m_fpError[1]; }

    // A kind outside the measures stores nothing (assertion report).
    void SetValueToUse(int what, const double &value, int index);
    void SetValueToUseMinus(int what, double value) { SetValueToUse(what, value, 0); }
    void SetValueToUsePlus(int what, double value) { SetValueToUse(what, value, 1); }
    // 0 for a run that stopped on a floating-point error, whatever the kind; the missing
    // value for a kind outside the measures.
    double GetValueToUse(int what, int index) const;
    double GetValueToUseMinus(int what) const { return GetValueToUse(what, 0); }
    double GetValueToUsePlus(int what) const { return GetValueToUse(what, 1); }
    // The measure as the chart writes it: "%.3g", with " %" for the percentages (3, 4).
    // The ratios (7, 8) are plain numbers. Empty for a kind outside the measures.
    wxString GetValueLableToUse(int what, bool isMinus) const;
    wxString GetValueLableToUseMinus(int what) const { return GetValueLableToUse(what, true); }
    wxString GetValueLableToUsePlus(int what) const { return GetValueLableToUse(what, false); }

    // Cached text sizes of the chart font (0, 0: not measured) and the shown flag, which
    // the chart area reads and sets directly.
    wxSize labelExtent{0, 0};
    wxSize valueTextExtent[2]{{0, 0}, {0, 0}};
    bool shown = true;

private:
    double m_default = missing_value;
    wxString m_parameter;
    wxString m_label;
    int m_runNumber[2] = {-1, -1};
    double m_valueUsed[2] = {missing_value, missing_value};
    double m_measures[sens_measure_count][2];
    bool m_fpError[2] = {false, false};
    wxString m_valueText[2];
};
