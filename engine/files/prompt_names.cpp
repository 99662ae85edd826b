// The file-name prompt's filter list, name completion and returned name.
#include "engine/files/prompt_names.h"

#include <strings.h>

#include <cstdint>
#include <cstring>

#include "engine/runtime/file_kinds.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/paths.h"

namespace {
constexpr int kind_version_160 = 25;
constexpr int kind_version_400 = 30;

// The prompt's file types by filter bit: bits 0 to 31 of the low mask, then 32 to 39 for
// bits 0 to 7 of the high mask. Each text is a description, a TAB, a pattern list.
const int filter_messages[] = {
    msg_filter_xmile,
    msg_filter_model_text,
    msg_filter_text_listing,
    msg_filter_run_data,
    msg_filter_graph_definitions,
    msg_filter_block_data,
    msg_filter_tool_definitions,
    msg_filter_tab_text,
    msg_filter_wk1,
    msg_filter_format_files,
    msg_filter_old_binary_model,
    msg_filter_spreadsheets,
    msg_filter_parameters,
    msg_filter_changes,
    msg_filter_pdf,
    msg_filter_optimization_control,
    msg_filter_payoff,
    msg_filter_sensitivity_control,
    msg_filter_save_lists,
    msg_filter_command_files,
    msg_filter_time_series,
    msg_filter_cin,
    msg_filter_log_files,
    msg_filter_csv,
    msg_filter_game_inputs,
    msg_filter_reports,
    msg_filter_graph_text,
    msg_filter_version_160,
    msg_filter_sensitivity_statistics,
    msg_filter_version_400,
    msg_filter_old_run_data,
    msg_filter_packaged_models,
    msg_filter_packaged_analyses,
    msg_filter_data_inputs,
    msg_filter_data_outputs,
    msg_filter_workbooks,
    msg_filter_constraints,
    msg_filter_binary_model,
    msg_filter_model_sets,
    msg_filter_all_files,
};
static_assert(sizeof filter_messages / sizeof filter_messages[0] == 40);

void add_pair(tag_prompt_filters *f, const std::string &description, const std::string &pattern, int bit)
{
    f->bits.push_back(bit);
    f->text += description;
    f->text += '\0';
    f->text += pattern;
    f->text += '\0';
    f->patterns.push_back(pattern);
}
}  // namespace

tag_prompt_filters build_prompt_filters(int mask_low, int mask_high, int select_low, int select_high,
                                        const char *custom_filter)
{
    tag_prompt_filters f;
    if (custom_filter && *custom_filter) {
        add_pair(&f, std::string(GetResourceString(msg_filter_custom)) + custom_filter + ")", custom_filter, -1);
        f.selected = 1;
    }
    for (int bit = 0; bit < 40; bit++) {
        uint32_t mask = static_cast<uint32_t>(bit < 32 ? mask_low : mask_high);
        uint32_t value = 1u << (bit % 32);
        if (!(mask & value) || (bit >= 32 && bit % 32 >= 8)) continue;
        std::string text = GetResourceString(filter_messages[bit]);
        size_t tab = text.find('\t');
        if (tab == std::string::npos) continue;
        add_pair(&f, text.substr(0, tab), text.substr(tab + 1), bit);
        uint32_t select = static_cast<uint32_t>(bit < 32 ? select_low : select_high);
        if (!f.selected && select == value) f.selected = static_cast<int>(f.patterns.size());
    }
    return f;
}

std::string complete_file_name(const std::string &name, const std::string &filter_pattern, const char *default_ext)
{
    if (name.empty()) return name;
    size_t dot = name.rfind('.');
    size_t slash = name.rfind('/');
    bool has_extension = dot != std::string::npos && (slash == std::string::npos || dot > slash) &&
                         name.size() - dot <= 6;
    size_t ext_length = default_ext ? strlen(default_ext) : 0;
    if (!has_extension && ext_length > 4 && name.size() > ext_length + 1 &&
        name[name.size() - ext_length - 1] == '.' &&
        strcasecmp(name.c_str() + name.size() - ext_length, default_ext) == 0)
        has_extension = true;
    if (has_extension) return name;
    if (!filter_pattern.empty()) {
        // the first pattern's text after its "*": ".mdl" of "*.mdl;*.ymfx"; "*" adds nothing
        std::string first = filter_pattern.substr(0, filter_pattern.find(';'));
        size_t star = first.find('*');
        std::string tail = star == std::string::npos ? std::string() : first.substr(star + 1);
        // a chosen filter decides; "*" adds nothing
        if (tail.size() > 1 && tail[0] == '.' && tail.find('*') == std::string::npos) return name + tail;
        return name;
    }
    if (ext_length > 0) return name + "." + default_ext;
    return name;
}

std::string final_prompt_name(const std::string &path, int mode, int filter_bit)
{
    std::string name = path;
    if (mode == prompt_save_versions && (filter_bit == filter_bit_version_160 || filter_bit == filter_bit_version_400))
        name = change_extension(name.c_str(), filter_bit == filter_bit_version_160 ? kind_version_160 : kind_version_400, 1);
    if (mode == prompt_open_full) return name;
    const char *joined = join_path(nullptr, name.c_str(), nullptr, nullptr, nullptr);
    return joined ? joined : name;
}

bool join_chosen_files(const std::vector<std::string> &paths, std::string *joined)
{
    joined->clear();
    for (const std::string &path : paths) {
        if (path.find(',') != std::string::npos) return false;
        if (!joined->empty()) *joined += ',';
        *joined += path;
    }
    return true;
}
