// The queue of engine text bound for the message window: lines split as the window shows
// them, errors counted, order kept when many workers write at once.
#include "gui/app_support/message_report.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/runtime/report.h"

namespace {

TEST(MessageReport, SplitsTextIntoLinesAndCountsErrors)
{
    message_report_take();
    struct {
        int row;
        const char *text;
        std::vector<std::string> lines;
    } cases[] = {
        {1, "a\nb\n", {"a", "b"}},
        {2, "a\n\nb", {"a", "", "b"}},
        {3, "", {""}},
        {4, "one line", {"one line"}},
    };
    for (const auto &c : cases) {
        message_report_add_text(-1, message_report_window_token(), 0, 0, c.text);
        tag_message_report report = message_report_take();
        EXPECT_EQ(report.lines, c.lines) << "row " << c.row;
        EXPECT_FALSE(report.worth_showing) << "a message's lines alone: row " << c.row;
    }
    // a report's text for a window that is closed or none is worth opening the window for
    message_report_add_line(nullptr, "Units report");
    EXPECT_TRUE(message_report_take().worth_showing);

    message_report_add(msg_info, "NOTE: ", "n");
    EXPECT_FALSE(message_report_take().worth_showing) << "a note alone";
    message_report_add(msg_info, "NOTE: ", "n");
    message_report_add(msg_warning, "WARNING: ", "w");
    message_report_add(msg_error, "ERROR: ", "e");
    message_report_add(msg_continuation, "", "e detail");
    tag_message_report report = message_report_take();
    EXPECT_EQ(report.lines, (std::vector<std::string>{"NOTE: n", "WARNING: w", "ERROR: e", "e detail"}));
    EXPECT_EQ(report.n_errors, 1);
    EXPECT_TRUE(report.worth_showing);
    EXPECT_FALSE(message_report_pending()) << "taking empties it";

    // an error counted on its own road still waits, so the window can come to the front
    message_report_note_kind(msg_error);
    EXPECT_TRUE(message_report_pending());
    EXPECT_EQ(message_report_take().n_errors, 1);
}

TEST(MessageReport, TenThousandLinesFromWorkersKeepEachWorkersOrder)
{
    message_report_take();
    constexpr int n_workers = 8, n_each = 1250;
    std::vector<std::thread> workers;
    for (int w = 0; w < n_workers; w++)
        workers.emplace_back([w]() {
            for (int i = 0; i < n_each; i++)
                message_report_add_line(nullptr, (std::to_string(w) + " " + std::to_string(i)).c_str());
        });
    // the main thread takes while they write, as the idle step does
    std::vector<std::string> all;
    while (all.size() < static_cast<size_t>(n_workers * n_each)) {
        for (std::string &line : message_report_take().lines) all.push_back(std::move(line));
        std::this_thread::yield();
    }
    for (std::thread &t : workers) t.join();
    for (std::string &line : message_report_take().lines) all.push_back(std::move(line));
    ASSERT_EQ(all.size(), static_cast<size_t>(n_workers * n_each));
    std::vector<int> next(n_workers, 0);
    for (const std::string &line : all) {
        int w = std::stoi(line.substr(0, line.find(' ')));
        int i = std::stoi(line.substr(line.find(' ') + 1));
        ASSERT_EQ(i, next[w]) << "worker " << w << " out of order";
        next[w]++;
    }
}

}  // namespace
