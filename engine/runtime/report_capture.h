// Keeping a thread's messages to report them later in order: a sensitivity worker's
// simulation reports into its own list, and the thread that writes the records in run
// order reports each list when it writes that run's record, so the messages come in the
// same order for any number of workers.
#pragma once

#include <string>
#include <vector>

struct tag_kept_message {
    int subkind;
    int kind;
    std::string text;
};

// While a list is set on the calling thread, report appends that thread's messages to it
// (formatted, neither counted, logged nor delivered); null reports as usual again.
void report_capture_to(std::vector<tag_kept_message> *kept);

// Reports the kept messages on the calling thread, in order, as report would have.
void report_kept_messages(const std::vector<tag_kept_message> &kept);
