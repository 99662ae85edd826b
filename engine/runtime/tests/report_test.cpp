// Tests of report (kinds, prefixes, modes, counters, filters, limits, logging, abort
// kinds), the input-line error reports and the headless message delivery and questions.
#include "engine/runtime/abort.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/text_path.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/log_file.h"
#include "engine/runtime/message_dispatch.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "engine/runtime/run_flags.h"
#include "engine/runtime/scratch.h"
#include "engine/runtime/services.h"

#include <gtest/gtest.h>

#include "engine/runtime/tests/test_support.h"
#include "engine/runtime/tests/shared/engine_fixture.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>
#include <unistd.h>
#include "engine/runtime/tests/shared/set_preference.h"
#include "engine/runtime/message_tally.h"
#include "engine/runtime/live_state.h"

namespace {

// Gives each test its own log folder and the same starting state. Counts, kind modes, limits,
// quiet level and the delivered list outlive a single report call, so leftovers from one test
// would change what the next one counts, drops or finds delivered.
class Report : public ::testing::Test {
protected:
    test_support::temp_folder log_folder{"report"};
    // Must stay declared after log_folder, because members are initialised in the order of their
    // declaration.
    std::string folder = log_folder.path().string();
    // the tests change how messages are routed and batched: later tests of this process
    // expect the normal route
    setting_scope<int32_t, set_message_target> route{0};
    // As members, both scopes are undone when the fixture is destroyed, even if a failed ASSERT
    // leaves the test early.
    setting_scope<intptr_t, set_report_batch> batch{0};

    void SetUp() override
    {
        // The limit notices are compared with the loaded texts, and a fatal failure here keeps the
        // test body from running.
        ASSERT_EQ(LoadResourceStrings(0, nullptr), 1);
        // Set before log_file_reset_folder, so that a folder looked up after the reset is this
        // test's own.
        setenv("PELGORERROR", folder.c_str(), 1);
        log_file_reset_folder();
        reset_message_counts();
        reset_message_kind_modes();
        set_live_state(live_off);
        text_path.input_kind = 0;
        text_path.data_reading = 0;
        set_preference(&tag_engine_preferences::error_limit, 0);
        set_preference(&tag_engine_preferences::warning_limit, 0);
        set_preference(&tag_engine_preferences::ShowAllWarnings, 0);
        set_preference(&tag_engine_preferences::message_quiet_level, 0);
        set_preference(&tag_engine_preferences::show_every_message, 0);
        set_preference(&tag_engine_preferences::log_all_messages, 0);
        set_preference(&tag_engine_preferences::toolkit_gui, 0);
        set_quiet_messages(0);
        // Comes last, so that whatever was delivered earlier, setup included, is thrown away.
        take_delivered_messages();
    }

    // Runs before the members are destroyed, so the temporary folder still exists and both scopes
    // still hold while the rest is put back.
    void TearDown() override
    {
        // the log folder goes with the test
        set_live_state(live_off);
        set_preference(&tag_engine_preferences::error_limit, 0);
        set_preference(&tag_engine_preferences::warning_limit, 0);
        set_preference(&tag_engine_preferences::message_quiet_level, 0);
        set_preference(&tag_engine_preferences::show_every_message, 0);
        set_preference(&tag_engine_preferences::toolkit_gui, 0);
        set_quiet_messages(0);
        reset_message_kind_modes();
        reset_message_counts();
        test_support::restore_private_folders();
    }

    // Reads the whole log of this test. A log that was never created gives an empty string, so
    // comparing with "" also proves that nothing was written.
    std::string log_text()
    {
        std::ifstream in(folder + "/pelnil.err");
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }
};

// Joins prefix and text of each message, with "|" after each, so that a whole sequence and its
// order can be compared in one check.
std::string texts(const std::vector<tag_delivered_message> &messages)
{
    std::string all;
    for (const auto &m : messages) all += m.prefix + m.text + "|";
    return all;
}

TEST_F(Report, PrefixesOfKindsAndCategories)
{
    // With kind 3 the subkind chooses the prefix: 204 gives "VARIABLE_RANGE:", while 205, 5 and 14
    // give none. Kind 5 keeps its own prefix whatever the category, as the row with 206 shows.
    struct row {
        int kind, subkind;
        const char *prefix;
    } rows[] = {
        {0, 0, ""},
        {0, subkind_command, ""},
        {1, 0, "             "},
        {2, 0, "NOTE:        "},
        {3, 0, "WARNING:     "},
        {3, 204, "VARIABLE_RANGE:"},
        {3, 201, "ACTIVE_INITIAL:"},
        {3, 207, "ERROR:"},
        {3, 205, ""},
        {3, 5, ""},
        {3, 14, ""},
        {3, 15, "UNIT ERROR:  "},
        {3, 22, "SYNTAX:    "},
        {5, 0, "ERROR:       "},
        {5, 206, "ERROR:       "},
        {10, 0, "INTERNAL:    "},
        {11, 0, "                       "},
        {12, 0, "MESSAGE:     "},
        {13, 0, ""},
        {14, 0, "LOG MESSAGE: "},
        {16, 0, "SUBSCRIPTS:  "},
        {23, 0, "SIMULTANEOUS:"},
        {24, 0, ""},
    };
    for (size_t i = 0; i < std::size(rows); i++)
        EXPECT_STREQ(report_prefix(rows[i].kind, rows[i].subkind), rows[i].prefix) << "row " << i;

    // every kind's own prefix is 13 characters, but for the documented exceptions
    for (int kind = 1; kind <= 23; kind++) {
        // The common width makes texts line up: kind 1 is 13 blanks, so lines that continue an
        // error start under its text and not under its prefix.
        size_t expected = kind == 11 ? 23 : kind == 13 ? 0 : kind == 22 ? 11 : 13;
        EXPECT_EQ(strlen(report_prefix(kind, 0)), expected) << "kind " << kind;
    }

    // Kind 0 has an empty prefix until this preference is set, and only then do plain notes and
    // commands carry a word of their own.
    set_preference(&tag_engine_preferences::toolkit_gui, 1);
    EXPECT_STREQ(report_prefix(0, 0), "INFO:        ");
    EXPECT_STREQ(report_prefix(0, subkind_command), "COMMAND:");
}

TEST_F(Report, CountKinds)
{
    for (int kind = 0; kind <= 25; kind++) {
        // Kinds 16 to 21 and 23 share the error count, so they also use up the error limit. Kind
        // 22 lies between them but keeps its own count.
        bool counted_as_error = (kind >= 16 && kind <= 21) || kind == 23;
        EXPECT_EQ(message_count_kind(kind), counted_as_error ? 5 : kind) << "kind " << kind;
    }
}

TEST_F(Report, ErrorIsCountedLoggedAndDeliveredWithPeriod)
{
    // A writable array, not a literal, so that a change made by report to the caller's format
    // could be seen in the check below.
    char format[] = "bad %s\n";
    report(0, 5, format, "thing");
    EXPECT_STREQ(format, "bad %s\n");  // the caller's format is left as it was
    EXPECT_EQ(message_count(5), 1);
    auto delivered = take_delivered_messages();
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0].kind, 5);
    EXPECT_EQ(delivered[0].prefix, "ERROR:       ");
    // The final line feed is replaced by a period and four blanks in the delivered text, but by a
    // period and a line feed in the log.
    EXPECT_EQ(delivered[0].text, "bad thing.    ");
    EXPECT_EQ(log_text(), "ERROR:       bad thing.\n");
}

// Nothing in the programs takes the delivered list, so it keeps only the latest messages:
// a long session's messages do not pile up in memory.
TEST_F(Report, DeliveredListKeepsTheLatestMessages)
{
    tag_gui_services gui = gui_services_headless();
    // Replaces the echo with one that does nothing, so that the messages of the loop below are not
    // printed during the test.
    gui.message_echo = [](int, const char *, const char *) {};
    services_scope<tag_gui_services> silent(gui);
    take_delivered_messages();
    // Five more than the list holds, so the texts "0" to "4" fall out and "5" becomes the oldest
    // one left.
    const size_t sent = delivered_message_limit + 5;
    // Calls the delivery directly, past the filters, counts and limits of report; the texts
    // therefore arrive without an added period.
    for (size_t i = 0; i < sent; i++) deliver_message(0, msg_info, "", std::to_string(i).c_str());
    auto delivered = take_delivered_messages();
    ASSERT_EQ(delivered.size(), delivered_message_limit);
    EXPECT_EQ(delivered.front().text, "5");
    EXPECT_EQ(delivered.back().text, std::to_string(sent - 1));
    EXPECT_TRUE(take_delivered_messages().empty());
}

TEST_F(Report, InformationKeepsItsTextAndLogsWithoutPrefix)
{
    report(0, 0, "x\n");
    auto delivered = take_delivered_messages();
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0].prefix, "");
    // Unlike an error, information is delivered without the period and blanks; only its log line
    // gets a period.
    EXPECT_EQ(delivered[0].text, "x");
    EXPECT_EQ(log_text(), "x.\n");
}

// A text that names a kind of its own (the floating-point fault's "ERROR: ..." notes) is
// shown and logged with that kind alone; a text that only looks like one keeps the prefix.
TEST_F(Report, TextWithItsOwnKindWordGetsNoSecondPrefix)
{
    // Rows 4 and 5 are the near misses: "FINAL TIME:" has a colon but names no kind, and "ERRORS:"
    // only begins like one, so both keep the normal prefix.
    const struct {
        int row;
        uint8_t toolkit;
        int kind;
        const char *text;
        const char *prefix;
    } rows[] = {
        {1, 1, 0, "ERROR: Floating point error computing : x", ""},
        {2, 1, 0, "WARNING:  w", ""},
        {3, 1, 0, "plain note", "INFO:        "},
        {4, 1, 0, "FINAL TIME: 12", "INFO:        "},
        {5, 1, 0, "ERRORS: 2", "INFO:        "},
        {6, 0, 5, "NOTE: n", ""},
        {7, 0, 5, "bad equation", "ERROR:       "},
        {8, 0, 3, "UNIT ERROR: u", ""},
    };
    for (const auto &r : rows) {
        set_preference(&tag_engine_preferences::toolkit_gui, r.toolkit);
        report(0, r.kind, "%s", r.text);
        auto delivered = take_delivered_messages();
        ASSERT_EQ(delivered.size(), 1u) << "row " << r.row;
        EXPECT_EQ(delivered[0].prefix, r.prefix) << "row " << r.row;
        // Searching backwards from position 0 tests whether the text starts with the row's text;
        // what follows differs, since errors get a period and blanks and information does not.
        EXPECT_EQ(delivered[0].text.rfind(r.text, 0), 0u) << "row " << r.row;
    }
    set_preference(&tag_engine_preferences::toolkit_gui, 0);
    // Row 1 was reported first, so its line must stand at the very start of the log, with no
    // prefix before it.
    EXPECT_EQ(log_text().find("ERROR: Floating point error computing : x.\n"), 0u) << log_text();
}

TEST_F(Report, SubscriptKindCountsAndLogsAsErrorButKeepsItsPrefix)
{
    // Counting and logging treat kind 16 as 5, while the delivered message keeps 16. The same
    // message therefore reads "SUBSCRIPTS:" when shown and "ERROR:" in the log.
    report(0, 16, "range %d", 3);
    EXPECT_EQ(message_count(5), 1);
    EXPECT_EQ(message_count(16), 0);
    auto delivered = take_delivered_messages();
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0].kind, 16);
    EXPECT_EQ(delivered[0].prefix, "SUBSCRIPTS:  ");
    EXPECT_EQ(log_text(), "ERROR:       range 3.\n");
}

TEST_F(Report, CategoryWarningCarriesTheCategoryPrefix)
{
    // The category is the first argument and the kind the second. Here the category's prefix goes
    // to the log as well, directly before the text without a blank.
    report(204, 3, "over range");
    auto delivered = take_delivered_messages();
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0].subkind, 204);
    EXPECT_EQ(delivered[0].prefix, "VARIABLE_RANGE:");
    EXPECT_EQ(log_text(), "VARIABLE_RANGE:over range.\n");
}

TEST_F(Report, ModesSuppressOrStopCounting)
{
    // A suppressed kind leaves no trace at all: no count, no delivery and no log line. An
    // uncounted one, below, is still delivered.
    set_message_kind_mode(5, message_mode_suppressed);
    report(0, 5, "hidden");
    EXPECT_EQ(message_count(5), 0);
    EXPECT_TRUE(take_delivered_messages().empty());
    EXPECT_EQ(log_text(), "");

    set_message_kind_mode(5, message_mode_uncounted);
    report(0, 5, "shown");
    EXPECT_EQ(message_count(5), 0);
    EXPECT_EQ(take_delivered_messages().size(), 1u);

    clear_message_kind_mode(5);
    report(0, 5, "counted");
    EXPECT_EQ(message_count(5), 1);
}

TEST_F(Report, LogOnlyKindIsNeitherCountedNorDelivered)
{
    report(0, 14, "note %d\n", 1);
    EXPECT_EQ(message_count(14), 0);
    EXPECT_TRUE(take_delivered_messages().empty());
    // The caller's line feed stays in the text of this kind, so the period that ends the entry
    // lands on a line of its own.
    EXPECT_EQ(log_text(), "LOG MESSAGE: note 1\n.\n");
}

TEST_F(Report, KindsOutsideTheTableAreInternalErrors)
{
    // Both a negative and a too large kind are turned into kind 10 before counting, so they never
    // reach the counts under their own number.
    report(0, -3, "negative");
    report(0, 900, "too large");
    EXPECT_EQ(message_count(10), 2);
    auto delivered = take_delivered_messages();
    ASSERT_EQ(delivered.size(), 2u);
    EXPECT_EQ(delivered[0].prefix, "INTERNAL:    ");
}

// Which of kinds 0, 3, 5 and 6 come through, by quiet level, live simulation state,
// show_every_message and message target. Dropped messages are counted all the same.
TEST_F(Report, FiltersByQuietLevelLiveSimulationAndTarget)
{
    // Quiet level 5 drops warnings but lets information through, and 20 leaves only the box of
    // kind 6. Live state 1 drops kinds 0 and 3, and state 2 drops 5 as well. Showing every message
    // overrides both filters, but not target 4, as the last row shows.
    struct row {
        int quiet, live, show_every, target;
        const char *shown;  // of kinds 0, 3, 5, 6 in that order
    } rows[] = {
        {0, 0, 0, 0, "0356"},  {5, 0, 0, 0, "056"},  {20, 0, 0, 0, "6"},  {0, 1, 0, 0, "56"},
        {0, 2, 0, 0, "6"},     {20, 2, 1, 0, "0356"}, {0, 0, 0, 4, ""},    {0, 0, 1, 4, ""},
    };
    const int kinds[] = {0, 3, 5, 6};
    for (size_t i = 0; i < std::size(rows); i++) {
        // Each row needs fresh counts, because the check below expects exactly one message of each
        // kind.
        reset_message_counts();
        set_preference(&tag_engine_preferences::message_quiet_level, (int8_t)rows[i].quiet);
        set_live_state((int8_t)rows[i].live);
        set_preference(&tag_engine_preferences::show_every_message, (uint8_t)rows[i].show_every);
        route.set(rows[i].target);
        std::string shown;
        for (int kind : kinds) {
            report(0, kind, "m");
            // Taking the list after each report ties what was delivered to the kind just sent.
            if (!take_delivered_messages().empty()) shown += std::to_string(kind);
            EXPECT_EQ(message_count(kind), 1) << "row " << i << " kind " << kind;
        }
        EXPECT_EQ(shown, rows[i].shown) << "row " << i;
    }
}

// The setters give the value before, and a scope puts the first value back at its end even
// when the work set another inside it; what they set is what the filters and limits apply,
// and showing every message passes any quiet level.
TEST_F(Report, QuietLevelEveryMessageAndLimitsSettersGiveTheValueBeforeAndScopesPutItBack)
{
    // Each setter returns the value it replaces: 0 from the fixture's setup, then the 5 set here.
    EXPECT_EQ(set_message_quiet_level(5), 0);
    EXPECT_EQ(set_message_quiet_level(0), 5);
    {
        quiet_level_scope quiet(1);
        EXPECT_EQ(message_quiet_level(), 1);
        report(0, msg_warning, "hidden");
        EXPECT_TRUE(take_delivered_messages().empty());
        // Changes the level inside the scope without changing what the scope will restore, which
        // is the 0 checked after it ends.
        quiet.set(20);
        EXPECT_EQ(message_quiet_level(), 20);
        report(0, msg_error, "hidden too");
        EXPECT_TRUE(take_delivered_messages().empty());
        {
            // work that shows every message sees them through any quiet level
            every_message_scope every(1);
            EXPECT_EQ(show_every_message(), 1);
            report(0, msg_error, "shown all the same");
            EXPECT_EQ(take_delivered_messages().size(), 1u);
        }
        // The inner scope has ended while level 20 still holds, so errors are hidden again.
        EXPECT_EQ(show_every_message(), 0);
        report(0, msg_error, "hidden again");
        EXPECT_TRUE(take_delivered_messages().empty());
    }
    EXPECT_EQ(message_quiet_level(), 0);
    report(0, msg_warning, "shown");
    EXPECT_EQ(take_delivered_messages().size(), 1u);

    // The error limit comes first and the warning limit second.
    tag_message_limits before = set_message_limits({3, 7});
    EXPECT_EQ(before.errors, 0);
    EXPECT_EQ(before.warnings, 0);
    {
        setting_scope<tag_message_limits, set_message_limits> limits({1, 1});
        EXPECT_EQ(message_limits().errors, 1);
        limits.set({2, 5});
        EXPECT_EQ(message_limits().errors, 2);
        EXPECT_EQ(message_limits().warnings, 5);
    }
    // Back to the values from before the scope, not to the {1, 1} it was opened with.
    EXPECT_EQ(message_limits().errors, 3);
    EXPECT_EQ(message_limits().warnings, 7);
    // Empty braces make both limits 0, which means no limit.
    before = set_message_limits({});
    EXPECT_EQ(before.errors, 3);
    EXPECT_EQ(before.warnings, 7);
    for (int n = 0; n < 4; n++) report(0, msg_error, "error %d", n);
    EXPECT_EQ(take_delivered_messages().size(), 4u);  // no limit once cleared
}

TEST_F(Report, ErrorLimitReplacesTheLastErrorAndDropsTheRest)
{
    set_preference(&tag_engine_preferences::error_limit, 128);
    set_preference(&tag_engine_preferences::warning_limit, 128);
    // Kinds 4 and 5 use up the error limit together. The 64 even numbers go out as kind 5 and the
    // 63 odd ones as kind 4, which makes 127, one short of the limit.
    for (int i = 0; i < 127; i++) report(0, i % 2 ? 4 : 5, "error %d", i);
    EXPECT_EQ(take_delivered_messages().size(), 127u);

    // The message that reaches the limit is not shown itself; the notice is delivered and logged
    // in its place.
    report(0, 5, "error 128");
    auto delivered = take_delivered_messages();
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0].text, std::string(GetResourceString(msg_too_many_errors)) + ".    ");
    EXPECT_NE(log_text().find("Too many errors"), std::string::npos);

    report(0, 5, "error 129");
    // Once the error limit is reached, information and warnings are dropped too, not only further
    // errors.
    report(0, 0, "information");
    report(0, 3, "warning");
    EXPECT_TRUE(take_delivered_messages().empty());
    // 64 from the loop, then errors 128 and 129; those sent as kind 4 have a count of their own.
    EXPECT_EQ(message_count(5), 66);  // dropped errors still count

    // kind 15 is counted with the warnings but never dropped by a limit
    report(0, 15, "units");
    report(0, 6, "box");
    report(0, 7, "box");
    report(0, 10, "internal");
    EXPECT_EQ(take_delivered_messages().size(), 4u);

    // outside the normal message route the limits do not apply
    route.set(1);
    report(0, 5, "routed elsewhere");
    EXPECT_EQ(take_delivered_messages().size(), 1u);
}

// 130 messages of one kind after the limits are set: how many come through and whether
// the 128th is the notice.
TEST_F(Report, WarningLimitUnlessShowAllWarningsOrNoErrorLimit)
{
    // With both limits at 128, 127 messages pass, the 128th becomes the notice and the last two
    // are dropped, so 128 are shown. An error limit of 0 also switches the warning limit off, as
    // the row with 0 and 128 shows.
    struct row {
        int error_limit, warning_limit, show_all, kind;
        size_t shown;
        bool notice;
    } rows[] = {
        {128, 128, 0, 3, 128, true}, {128, 128, 0, 0, 128, true}, {128, 128, 1, 3, 130, false},
        {0, 128, 0, 3, 130, false},  {128, 128, 0, 15, 130, false}, {128, 0, 0, 3, 130, false},
    };
    for (size_t i = 0; i < std::size(rows); i++) {
        // The limits work on the running counts, so without this reset a row would start with the
        // messages of the row before.
        reset_message_counts();
        set_preference(&tag_engine_preferences::error_limit, rows[i].error_limit);
        set_preference(&tag_engine_preferences::warning_limit, rows[i].warning_limit);
        set_preference(&tag_engine_preferences::ShowAllWarnings, rows[i].show_all);
        for (int n = 0; n < 130; n++) report(0, rows[i].kind, "message %d", n);
        auto delivered = take_delivered_messages();
        ASSERT_EQ(delivered.size(), rows[i].shown) << "row " << i;
        // Index 127 is the 128th message. The ASSERT above guards the access, since no row expects
        // fewer than 128.
        bool notice = delivered[127].text.find(GetResourceString(msg_too_many_warnings)) == 0;
        EXPECT_EQ(notice, rows[i].notice) << "row " << i;
    }
}

TEST_F(Report, UnitErrorsCountTowardsTheWarningLimit)
{
    set_preference(&tag_engine_preferences::error_limit, 128);
    set_preference(&tag_engine_preferences::warning_limit, 128);
    // Unit errors are not dropped by the limit but do count towards it, so after 127 of them the
    // first real warning is the 128th and turns into the notice.
    for (int n = 0; n < 127; n++) report(0, 15, "units %d", n);
    report(0, 3, "warning");
    auto delivered = take_delivered_messages();
    ASSERT_EQ(delivered.size(), 128u);
    EXPECT_EQ(delivered.back().text, std::string(GetResourceString(msg_too_many_warnings)) + ".    ");
}

TEST_F(Report, ReportBatchSkipsTheLogUnlessAllMessagesAreLogged)
{
    // A batch of -1 keeps messages out of the log but not from delivery, which is why both errors
    // are found at the end.
    batch.set(-1);
    report(0, 5, "in batch");
    EXPECT_EQ(log_text(), "");
    set_preference(&tag_engine_preferences::log_all_messages, 1);
    report(0, 5, "logged");
    EXPECT_EQ(log_text(), "ERROR:       logged.\n");
    EXPECT_EQ(take_delivered_messages().size(), 2u);
}

// The echo of a command (a run's "SIMULATE>RUNNAME|name") is logged, inside a batch too,
// and never reaches the echo that the user reads.
TEST_F(Report, CommandEchoGoesToTheLogOnly)
{
    // Static so that the echo function can reach it without capturing anything; it is cleared
    // first because it outlives the test when tests are repeated in one process.
    static std::vector<std::string> echoed;
    echoed.clear();
    tag_gui_services gui = gui_services_headless();
    gui.message_echo = [](int, const char *prefix, const char *text) { echoed.push_back(std::string(prefix) + text); };
    services_scope<tag_gui_services> recording(gui);
    set_preference(&tag_engine_preferences::toolkit_gui, 1);
    batch.set(-1);
    report(subkind_command, msg_info, "%s>%s|%s", "SIMULATE", "RUNNAME", "base");
    report(0, msg_info, "run ended");
    set_preference(&tag_engine_preferences::toolkit_gui, 0);
    EXPECT_EQ(log_text(), "COMMAND:SIMULATE>RUNNAME|base.\n") << "only the echo is logged inside the batch";
    ASSERT_EQ(echoed.size(), 1u);
    EXPECT_EQ(echoed[0], "INFO:        run ended");
    // The delivered list takes the command as well as the note, although only the note was echoed.
    EXPECT_EQ(take_delivered_messages().size(), 2u) << "both are delivered to the windows";
}

// A result the user asked for (an optimization's best payoff) is logged inside the batch
// of its run, which keeps its other notes out of the log.
TEST_F(Report, AResultIsLoggedInsideABatch)
{
    set_preference(&tag_engine_preferences::toolkit_gui, 1);  // notes carry their prefix
    batch.set(-1);
    report(0, msg_info, "a note");
    // This subkind passes the batch's log filter as a command does, but keeps the ordinary prefix
    // of kind 0.
    report(subkind_result, msg_info, "best payoff %g", 2.5);
    EXPECT_EQ(log_text(), "INFO:        best payoff 2.5.\n");
    auto delivered = take_delivered_messages();
    ASSERT_EQ(delivered.size(), 2u);
    EXPECT_EQ(delivered[1].subkind, subkind_result);
}

TEST_F(Report, EndReportBatchKeepsAScriptBatchWithErrors)
{
    batch.set(-1);
    // In this mode an error keeps the batch open, so the first end_report_batch leaves it at -1.
    // Nothing resets the counts before the second call; with the mode back at 0 it closes the
    // batch all the same.
    set_sim_mode(1, 0);
    report(0, msg_error, "an error of the script");
    take_delivered_messages();
    end_report_batch();
    EXPECT_EQ(report_batch(), -1);
    set_sim_mode(0, 0);
    end_report_batch();
    EXPECT_EQ(report_batch(), 0);
}

TEST_F(Report, KindEightReturnsUnlessThisThreadArmedARun)
{
    report(0, 8, "outside a run");
    {
        run_abort_scope armed;
        // Arming belongs to a thread, so the same kind simply returns here. If it threw instead,
        // the exception would leave the thread function and end the process.
        std::thread other([] { report(0, 8, "armed only on another thread"); });
        other.join();
        EXPECT_THROW(report(0, 8, "inside a run"), run_abort_error);
    }
    report(0, 8, "after the run");
    // The report that threw is included: counting and delivery are done before the exception
    // leaves report.
    EXPECT_EQ(message_count(8), 4);
    EXPECT_EQ(take_delivered_messages().size(), 4u);
}

TEST_F(Report, KindNineThrowsToAnArmedPoint)
{
    fatal_abort_scope armed;
    // The text must be in the log although report does not return, so it is written before the
    // throw.
    EXPECT_THROW(report(0, 9, "fatal"), fatal_error);
    EXPECT_NE(log_text().find("fatal."), std::string::npos);
}

// Without boxes (the command line) the other box kinds stay unsaid, but a fatal message
// goes out as a line: the work it ends would otherwise stop without a word.
TEST_F(Report, KindNineWithoutBoxesIsDeliveredAsALine)
{
    set_quiet_messages(1);
    // With quiet messages on, an ordinary box is dropped without becoming a line.
    report(0, msg_box_error, "a box");
    EXPECT_TRUE(take_delivered_messages().empty());
    {
        fatal_abort_scope armed;
        EXPECT_THROW(report(0, msg_box_fatal, "block %d cannot grow", 7), fatal_error);
    }
    // The fatal line was delivered while quiet mode was still on; switching it off here only ends
    // that mode before the checks.
    set_quiet_messages(0);
    auto delivered = take_delivered_messages();
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0].kind, msg_box_fatal);
    EXPECT_EQ(delivered[0].text, std::string("block 7 cannot grow.    "));
}

TEST(ReportDeathTest, KindNineWithoutAbortPointEndsTheProgram)
{
    // This is a plain TEST without the fixture, so the texts have to be loaded here.
    ASSERT_EQ(LoadResourceStrings(0, nullptr), 1);
    // The call runs in a child process, which must end with code 3 and write the text to its error
    // stream; the test program itself goes on.
    EXPECT_EXIT(report(0, 9, "out of %s", "memory"), ::testing::ExitedWithCode(3), "out of memory");
}

TEST_F(Report, FormattedErrorShowsLineCaretAndPosition)
{
    text_path.input_kind = 1;
    strcpy(text_path.line_buffer, "x = a +");
    text_path.line_number = 7;
    char name[] = "model.mdl";
    text_path.input_name = name;
    // Column 6 counts from zero and is the "+" of the line. The caret therefore follows six dashes
    // and, with the 13 blanks of the prefix, stands right under it.
    report_formatted(5, 6, "missing %s", "operand");
    // The name is a local array, so the shared pointer is cleared before the array goes out of
    // scope.
    text_path.input_name = nullptr;
    // A column of -1 leaves out the input line and the caret, and without an input name the
    // position gives only the line.
    report_formatted(5, -1, "no caret");
    auto delivered = take_delivered_messages();
    EXPECT_EQ(texts(delivered), "ERROR:       missing operand.    |"
                                "             x = a +.    |"
                                "             ------^.    |"
                                "             Found in line 7 of model.mdl.    |"
                                "ERROR:       no caret.    |"
                                "             Found in line 8.    |");
    text_path.input_kind = 0;
}

TEST_F(Report, FormattedErrorLimitsTextAndColumn)
{
    text_path.input_kind = 1;
    strcpy(text_path.line_buffer, "x");
    // 199 is the first column past the caret's buffer; it used to be written one byte beyond
    for (int column : {199, 200, 500}) {
        // The 300 letters are cut to 199. The caret line is limited as well: 198 dashes and the
        // caret make 199 characters for each of the three columns.
        report_formatted(5, column, "%s", std::string(300, 'e').c_str());
        auto delivered = take_delivered_messages();
        // Text, input line, caret line and position, in that order.
        ASSERT_EQ(delivered.size(), 4u) << column;
        EXPECT_EQ(delivered[0].text, std::string(199, 'e') + ".    ") << column;
        EXPECT_EQ(delivered[2].text, std::string(198, '-') + "^.    ") << column;
    }

    // quiet mode silences kinds below 4 entirely
    set_preference(&tag_engine_preferences::message_quiet_level, 1);
    // Not only the message but also the line, caret and position that would follow it are left
    // out.
    report_formatted(3, 0, "quiet");
    EXPECT_TRUE(take_delivered_messages().empty());
    text_path.input_kind = 0;
}

TEST_F(Report, EquationErrorCopiesTheLineAndGivesNoLineNumber)
{
    text_path.input_kind = 1;
    char equation[] = "stock = INTEG(flow";
    // The equation is taken from current_line here, not from line_buffer as in report_formatted.
    // It points to a local array and is cleared again below.
    text_path.current_line = equation;
    report_at_equation(nullptr, 5, 250, "missing parenthesis");
    auto delivered = take_delivered_messages();
    // One fewer than report_formatted gives, because no position follows the caret line.
    ASSERT_EQ(delivered.size(), 3u);
    EXPECT_EQ(delivered[1].text, "stock = INTEG(flow.    ");
    // Column 250 is held to the same 198 dashes as in report_formatted.
    EXPECT_EQ(delivered[2].text, std::string(198, '-') + "^.    ");
    text_path.current_line = nullptr;
    text_path.input_kind = 0;
}

TEST_F(Report, WrappedLogPrintingIndentsContinuations)
{
    log_file_control(log_append);
    ASSERT_NE(GV.log_file, nullptr);
    {
        engine_test::output_indent indent(4);
        // The 70 letters leave no room for "b" on the same line, so it moves to a new one with the
        // indent of 4. The "c" after the line feed is indented in the same way.
        log_printf_wrapped("%s", std::string(70, 'a').c_str());
        log_printf_wrapped("b\n");
        log_printf_wrapped("c");
        // Releases the log before log_text opens the file, so that the text still held in the
        // stream's buffer is on disk.
        log_file_control(log_release);
    }
    EXPECT_EQ(log_text(), std::string(70, 'a') + "\n    b\n    c");
}

TEST_F(Report, QuestionsInQuietModeAreReportedAndAnsweredYes)
{
    set_quiet_messages(1);
    EXPECT_EQ(message_box_printf("Save %s?", "model"), 1);
    EXPECT_EQ(ask_yes_no_cancel("Continue?"), 1);
    auto delivered = take_delivered_messages();
    ASSERT_EQ(delivered.size(), 2u);
    EXPECT_EQ(delivered[0].kind, 0);
    // The question is delivered as information with its answer in front, so the user can still see
    // what was decided.
    EXPECT_EQ(delivered[0].text, std::string("Question answered Yes: Save model?"));

    set_quiet_messages(0);
    // On this route the question is answered Yes without any record, neither delivered nor logged.
    route.set(2);
    EXPECT_EQ(message_box_printf("Unasked?"), 1);
    EXPECT_TRUE(take_delivered_messages().empty());
    EXPECT_EQ(log_text().find("Unasked"), std::string::npos);
}

// No one answers a headless question: it is on record in the log, not on the error stream,
// which keeps the boxes that only tell.
TEST_F(Report, HeadlessQuestionsAreAnsweredYesAndLogged)
{
    services_scope<tag_gui_services> headless(gui_services_headless());
    // Remembered to check that asking a question leaves the number of worker jobs as it was.
    int jobs = GV.worker_job_count;
    testing::internal::CaptureStderr();
    EXPECT_EQ(message_box_printf("Replace %d runs?", 2), 1);
    EXPECT_EQ(ask_yes_no_cancel("Go on?"), 1);
    // A box that only tells does go to the error stream, which also shows that the capture works
    // and that the missing questions are no accident.
    report(0, msg_box_info, "told");
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(GV.worker_job_count, jobs);
    EXPECT_NE(log_text().find("Replace 2 runs? - answered Yes"), std::string::npos);
    EXPECT_NE(log_text().find("Go on?"), std::string::npos);
    EXPECT_EQ(err.find("Replace"), std::string::npos) << err;
    EXPECT_EQ(err.find("Go on?"), std::string::npos) << err;
    EXPECT_NE(err.find("told"), std::string::npos) << err;
}

// While the user answers a question the program's event loop runs on, and its idle step
// frees scratch memory: the texts the asking code holds must outlive the question.
TEST_F(Report, ScratchTextsOutliveAQuestion)
{
    // A copy of the services in use with only the box replaced, so everything else behaves as
    // before.
    tag_gui_services gui = gui_services;
    gui.message_box = [](const char *, const char *, int) {
        scratch_free_all();  // the idle step of the loop that shows the box
        // The 6 returned by the box reaches the asking code as 1.
        return 6;
    };
    services_scope<tag_gui_services> scope(gui);
    char *kept = scratch_strdup("the run file");
    // The text is both an argument of the question and still held by the caller. If the free
    // inside the box reached it, the check below would read released memory.
    EXPECT_EQ(ask_yes_no_cancel("Replace %s?", kept), 1);
    EXPECT_STREQ(kept, "the run file");
    EXPECT_EQ(message_box_printf("Again %s?", kept), 1);
    EXPECT_STREQ(kept, "the run file");
    scratch_free_all();
}

TEST_F(Report, HeadlessPromptsAndListsCountAsCancelled)
{
    const char *items[] = {"one", "two"};
    // -1 cannot be the index of an item, so the caller can tell a cancelled list from a choice;
    // the two prompts return null for the same reason.
    EXPECT_EQ(choose_one_from_list("Pick", items, 2, -1), -1);
    EXPECT_EQ(prompt_text_input(nullptr, "Name", "", ""), nullptr);
    EXPECT_EQ(prompt_text_line("Name", "x"), nullptr);
}

TEST_F(Report, MessageBoxesInQuietModeShowOnlyInternalErrors)
{
    set_quiet_messages(1);
    report(0, 6, "information box");
    // No run is armed on this thread, so kind 8 returns and the test goes on to the internal
    // error.
    report(0, 8, "error box");
    report(0, 10, "internal box");
    auto delivered = take_delivered_messages();
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0].kind, 10);
}

TEST_F(Report, TargetFiveShowsMessageBoxesOnly)
{
    route.set(5);
    // This target reverses the usual quiet rules: an error sent as a line is dropped, while a box
    // passes.
    report(0, 5, "dropped");
    report(0, 7, "box");
    auto delivered = take_delivered_messages();
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0].kind, 7);
}

TEST_F(Report, WrappedDeliveryCutsAtWidthAndFirstLineFeed)
{
    // The first piece takes 10 letters. Later pieces spend 4 of the 10 columns on the indent, so 6
    // letters follow and then the last one, and what comes after the line feed is dropped.
    deliver_wrapped(0, "", "abcdefghijklmnopq\nnot delivered", 10);
    EXPECT_EQ(texts(take_delivered_messages()), "abcdefghij|    klmnop|    q|");
    // a two-byte character is never split, even at a tiny width
    deliver_wrapped(0, "", "a\xC3\xA9", 1);
    // The width of 1 is less than the indent, yet each piece still takes one whole character, so
    // the cutting moves forward and comes to an end.
    EXPECT_EQ(texts(take_delivered_messages()), "a|    \xC3\xA9|");
}

}  // namespace
