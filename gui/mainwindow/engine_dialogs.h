// The engine's questions and file prompts as toolkit dialogs: message-box styles and
// answers, the engine's filter texts as toolkit wildcards, and the file-name prompt's
// filter list, completion and relative names. The conversions need no display.
#pragma once

#include <string>
#include <vector>

#include <wx/string.h>

#include "engine/files/prompt_names.h"

// Engine answers of a message box.
enum { engine_answer_ok = 1, engine_answer_cancel = 2, engine_answer_yes = 6, engine_answer_no = 7 };

// The toolkit style for an engine style: icon group in bits 4 to 7, buttons in bits 0 to 3.
// A button group above 5 gives no button bits.
long ConvertMessageBoxStyleToWX(int engineStyle);
// The engine answer for a toolkit answer (wxYES, wxOK, wxNO, wxCANCEL); -1 for any other.
int ConvertMessageBoxResultFromWX(int wxResult);

// The toolkit wildcard for filter, the pair at selectedIndex (from 1) first, then the
// others in their order. An index that names no pair keeps the order.
std::string ConvertFilterToWildcard(const engine_filter &filter, int selectedIndex);
// The engine's position (from 1) of the pair the user ended with: offered is the position
// (from 0) in the wildcard ConvertFilterToWildcard made with selectedIndex. 0 when none.
int EngineFilterIndex(const engine_filter &filter, int selectedIndex, int offered);

class wxWindow;
// The engine's file-name prompt shown as a toolkit file dialog on the main thread (see
// the engine's prompt_file_name for the arguments). The chosen name, completed, relative
// to the model directory when it lies there (mode 7: as chosen), in scratch memory; null
// when cancelled or refused. The working directory is never changed.
char *run_engine_file_prompt(wxWindow *parent, const char *title, const char *default_path, int mode, int mask_low,
                             int mask_high, int select_low, int select_high, const char *custom_filter,
                             const char *default_ext);
// An engine message box on the main thread: the engine answer.
int run_engine_message_box(wxWindow *parent, const wxString &text, const wxString &caption, int engineStyle);
