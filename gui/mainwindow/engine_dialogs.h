// The engine's questions and file prompts as toolkit dialogs: message-box styles and
// answers, the engine's filter texts as toolkit wildcards, and the file-name prompt's
// filter list, completion and relative names. The conversions need no display.
#pragma once

#include <string>
#include <vector>

#include <wx/string.h>

// Engine answers of a message box.
enum { engine_answer_ok = 1, engine_answer_cancel = 2, engine_answer_yes = 6, engine_answer_no = 7 };

// The toolkit style for an engine style: icon group in bits 4 to 7, buttons in bits 0 to 3.
// A button group above 5 gives no button bits.
long ConvertMessageBoxStyleToWX(int engineStyle);
// The engine answer for a toolkit answer (wxYES, wxOK, wxNO, wxCANCEL); -1 for any other.
int ConvertMessageBoxResultFromWX(int wxResult);

// An engine filter text: pairs of texts, a description and a pattern list ("*.mdl;*.ymfx"),
// each ended by a NUL, the whole ended by an empty text.
using engine_filter = std::string;

// The toolkit wildcard for filter, the pair at selectedIndex (from 1) first, then the
// others in their order. An index that names no pair keeps the order.
std::string ConvertFilterToWildcard(const engine_filter &filter, int selectedIndex);
// The engine's position (from 1) of the pair the user ended with: offered is the position
// (from 0) in the wildcard ConvertFilterToWildcard made with selectedIndex. 0 when none.
int EngineFilterIndex(const engine_filter &filter, int selectedIndex, int offered);

// The filter list of a file-name prompt: one pair per set bit of the two masks in bit order
// (bits 0 to 31 of mask_low, then bits 0 to 7 of mask_high as 32 to 39); a custom pattern
// list comes first and is then the selected pair. selected is the position (from 1) of the
// pair whose bit equals select_low or select_high, 0 when none.
struct tag_prompt_filters {
    engine_filter text;
    int selected = 0;
    std::vector<std::string> patterns;  // by position from 0
    std::vector<int> bits;              // by position from 0; -1 for the custom pattern
};
tag_prompt_filters build_prompt_filters(int mask_low, int mask_high, int select_low, int select_high,
                                        const char *custom_filter);

// The chosen name with an extension: unchanged when a "." stands among its last 6
// characters or it ends in "." default_ext (any case) for a default_ext longer than 4;
// else the chosen filter's first pattern after its "*" is appended (when it names an
// extension), or "." default_ext when that is given.
std::string complete_file_name(const std::string &name, const std::string &filter_pattern, const char *default_ext);

// Dialog modes of the prompt.
enum {
    prompt_open = 0,
    prompt_open_also = 1,
    prompt_save_plain = 2,
    prompt_save_confirm = 3,
    prompt_save_versions = 4,
    prompt_open_raw = 5,
    prompt_open_several = 6,
    prompt_open_full = 7,
};
inline bool prompt_mode_saves(int mode) { return mode >= prompt_save_plain && mode <= prompt_save_versions; }

// The prompt's result for a completed, accepted name: in a save with versions the
// filter bits 27 and 29 put the extensions "160" and "400" on; then the bare name when the
// file lies in the model directory, else the full path (mode 7: the path as it is).
std::string final_prompt_name(const std::string &path, int mode, int filter_bit);

// Filter bits whose choice in a save with versions puts another extension on the name.
constexpr int filter_bit_version_160 = 27;
constexpr int filter_bit_version_400 = 29;

// Several chosen files as one text joined by ","; false when a name holds a "," itself
// (the list could not be split again).
bool join_chosen_files(const std::vector<std::string> &paths, std::string *joined);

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
