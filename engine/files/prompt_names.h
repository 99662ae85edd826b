// The file-name prompt's rules, shared by every dialog that asks for a file name: the
// filter list from the prompt's bit masks, the completion of a typed name with an
// extension, and the name handed back (relative to the model directory when it lies there).
#pragma once

#include <string>
#include <vector>

// An engine filter text: pairs of texts, a description and a pattern list ("*.mdl;*.ymfx"),
// each ended by a NUL, the whole ended by an empty text.
using engine_filter = std::string;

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

// The prompt's flag that puts one filter of every model file the program reads first, and
// shows it: the model text, the binary and packaged models, then XMILE.
constexpr int prompt_flag_model_files = 1;
constexpr char model_files_pattern[] = "*.mdl;*.ymfx;*.ymf;*.ypmx;*.ypm;*.xmile;*.xml;*.stmx;*.itmx";
// The custom filter a prompt with flags takes (null for none).
inline const char *prompt_flags_filter(int flags)
{
    return (flags & prompt_flag_model_files) ? model_files_pattern : nullptr;
}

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
// The filter bits of PDF pictures and of graphics transfer text.
constexpr int filter_bit_pdf = 14;
constexpr int filter_bit_graph_text = 26;

// Several chosen files as one text joined by ","; false when a name holds a "," itself
// (the list could not be split again).
bool join_chosen_files(const std::vector<std::string> &paths, std::string *joined);
