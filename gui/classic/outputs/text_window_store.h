// The live classic text window records, which the text writer may append to from any
// thread: a record is listed from its opening until its window closes.
#pragma once

#include "gui/classic/outputs/output_record.h"

void list_text_window(classic_window_rec *record);
// Unlists the record (waiting for a writer that is appending to it) and forgets it as the
// message window or the log view.
void forget_text_window(classic_window_rec *record);
