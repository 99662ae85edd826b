// The per-constant result record: its start values, labels, the error rule and its formats.
#include <gtest/gtest.h>

#include "gui/sens_to_all/wxPelgorSensToAllResult.h"

namespace {

// -1 stands for no run given yet and missing_value for a number not set, so neither can be taken
// for a real run 0 or a real result of 0.
TEST(SensResult, NewRecordIsEmpty)
{
    wxPelgorSensToAllResult r(wxS("Birth rate"));
    EXPECT_EQ(r.GetRunNumberMinus(), -1);
    EXPECT_EQ(r.GetRunNumberPlus(), -1);
    EXPECT_FALSE(r.GetRunHadFPErrorMinus() || r.GetRunHadFPErrorPlus());
    EXPECT_TRUE(r.GetLabel().empty() && r.GetParamValueUsedMinus().empty());
    EXPECT_EQ(r.labelExtent, wxSize(0, 0));
    EXPECT_EQ(r.GetDefaultValue(), missing_value);
    EXPECT_EQ(r.GetConstantValueUsedPlus(), missing_value);
    for (int what = 0; what < sens_measure_count; what++) EXPECT_EQ(r.GetValueToUseMinus(what), missing_value);
    // a measure never computed shows as the missing value
    EXPECT_EQ(r.GetValueLableToUseMinus(sens_mean_absolute_change).utf8_string(), "-1.3e+33");
}

// The label stays empty until the default value is set; that setter joins the name, " = " and the
// value in its shortest form, so 0.00001 reads 1e-05.
TEST(SensResult, LabelsAndValueTexts)
{
    const struct {
        int row;
        double value;
        const char *label;
    } cases[] = {{1, 0.04, "Birth rate = 0.04"}, {2, 0, "Birth rate = 0"}, {3, 1e-05, "Birth rate = 1e-05"}};
    // A new record for each case keeps a label from an earlier row from hiding a failure.
    for (const auto &c : cases) {
        wxPelgorSensToAllResult r(wxS("Birth rate"));
        r.SetConstantValueUsedDefault(c.value);
        EXPECT_EQ(r.GetLabel().utf8_string(), c.label) << "row " << c.row;
    }
    wxPelgorSensToAllResult r(wxS("x"));
    r.SetConstantValueUsedMinus(-0.1);
    // Side index 1 is the plus side, as the run number set with it below and read by
    // GetRunNumberPlus shows.
    r.SetConstantValueUsed(1, 0.044);
    EXPECT_EQ(r.GetParamValueUsedMinus().utf8_string(), "-0.1");
    EXPECT_EQ(r.GetParamValueUsed(1).utf8_string(), "0.044");
    r.SetRunNumber(7, 1);
    EXPECT_EQ(r.GetRunNumberPlus(), 7);
}

TEST(SensResult, ErrorRunReadsZeroAndFormatsByKind)
{
    wxPelgorSensToAllResult r(wxS("x"));
    for (int what = 0; what < sens_measure_count; what++) {
        r.SetValueToUseMinus(what, -2.5);
        r.SetValueToUsePlus(what, 12.34);
    }
    EXPECT_EQ(r.GetValueLableToUseMinus(sens_percent_change_at_end).utf8_string(), "-2.5 %");
    EXPECT_EQ(r.GetValueLableToUsePlus(sens_mean_absolute_change).utf8_string(), "12.3");
    // the ratios are plain numbers, not per-cent
    EXPECT_EQ(r.GetValueLableToUsePlus(sens_sum_of_ratios).utf8_string(), "12.3");
    EXPECT_EQ(r.GetValueLableToUsePlus(sens_ratio_at_end).utf8_string(), "12.3");
    // The values are set before the flag, so the zeros below come from the error rule: unset
    // measures would read missing_value. The flag belongs to one side, and minus keeps -2.5.
    r.SetRunHadFPErrorPlus(true);
    for (int what = 0; what < sens_measure_count; what++) {
        EXPECT_EQ(r.GetValueToUsePlus(what), 0.0) << what;
        EXPECT_EQ(r.GetValueToUseMinus(what), -2.5) << what;
    }
    // The text follows the same rule and keeps its unit, so 12.34 now shows as 0 %.
    EXPECT_EQ(r.GetValueLableToUsePlus(sens_percent_change_of_total).utf8_string(), "0 %");
    EXPECT_EQ(r.GetValueLableToUsePlus(sens_sum_of_changes).utf8_string(), "0");
}

}  // namespace
