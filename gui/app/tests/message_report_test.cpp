// The reported messages kept for the message box: warnings and errors with their
// continuation lines and report texts, never notes or command echoes, at most the line
// limit.
#include "gui/app/message_report.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/runtime/report.h"

namespace {

TEST(MessageReport, KeepsWarningsAndErrorsWithTheirContinuations)
{
    message_report_take();
    message_report_add(msg_info, "COMMAND:", "SIMULATE>RUNNAME|Current");
    message_report_add(msg_continuation, "", "goes with the note");
    EXPECT_FALSE(message_report_pending()) << "a note and its continuation make no box";
    message_report_add(msg_warning, "WARNING: ", "w");
    message_report_add(msg_continuation, "", "w detail");
    message_report_add(msg_info, "NOTE: ", "n");
    message_report_add(msg_continuation, "", "n detail");
    tag_message_report report = message_report_take();
    EXPECT_EQ(report.lines, (std::vector<std::string>{"WARNING: w", "w detail"}));
    EXPECT_FALSE(report.any_error);
    message_report_add(msg_error, "ERROR: ", "e");
    report = message_report_take();
    EXPECT_EQ(report.lines.size(), 1u);
    EXPECT_TRUE(report.any_error);
    EXPECT_FALSE(message_report_pending()) << "taking empties it";

    // a report for a text window that is not built keeps every line, whatever its kind
    message_report_add_text(-1, nullptr, 0, 0, "Units error in the equation:\n   a = b\n");
    message_report_add_line(nullptr, "a  -->  dollar");
    report = message_report_take();
    EXPECT_EQ(report.lines, (std::vector<std::string>{"Units error in the equation:", "   a = b", "a  -->  dollar"}));

    for (int i = 0; i < message_report_line_limit + 5; i++) message_report_add(msg_error, "ERROR: ", "many");
    report = message_report_take();
    EXPECT_EQ(static_cast<int>(report.lines.size()), message_report_line_limit);
    EXPECT_EQ(report.n_dropped, 5);
}

}  // namespace
