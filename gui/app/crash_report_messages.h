// Message keys of the crash report's outcome (texts named msg_gui_crash_report_... in
// messages.tsv).
#pragma once

constexpr long key_crash_report_failure = 162500;
constexpr long key_crash_report_not_sent = 162501;
constexpr long key_crash_report_success = 162502;
constexpr long key_crash_report_sent = 162503;
