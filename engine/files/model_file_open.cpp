// Opening model files: dispatch by kind, the model text reader, the model directory and
// the Excel aliases preloaded before a model is checked.
#include "engine/files/model_file_open.h"
#include "engine/runtime/formats_services.h"
#include "engine/runtime/gui_services.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/files/binary_model.h"
#include "engine/files/embedded_text_file.h"
#include "engine/files/model_text_encoding.h"
#include "engine/files/model_text_file.h"
#include "engine/files/new_model.h"
#include "engine/files/package_container.h"
#include "engine/files/settings_lines.h"
#include "engine/files/settings_record.h"
#include "engine/files/settings_section.h"
#include "engine/files/sketch_section.h"
#include "engine/files/sketch_window_files.h"
#include "engine/model/display_names.h"
#include "engine/model/kept_syntax_errors.h"
#include "engine/model/model_check.h"
#include "engine/model/parse_driver.h"
#include "engine/rundata/run_file_reader.h"
#include "engine/runtime/code_pages.h"
#include "engine/runtime/engine_services.h"
#include "engine/runtime/file_kinds.h"
#include "engine/runtime/file_table.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/text_path.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/line_input.h"
#include "engine/runtime/log_file.h"
#include "engine/runtime/message_dispatch.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/paths.h"
#include "engine/runtime/report.h"
#include "engine/runtime/run_flags.h"
#include "engine/runtime/scratch.h"
#include "engine/runtime/settings_file.h"
#include "engine/runtime/sync.h"
#include "engine/sketch/sketch_view.h"
#include "engine/runtime/message_tally.h"
#include "engine/model/parse_session.h"

namespace {

constexpr int kind_side_copy = 28;
constexpr int kind_ypm = 34, kind_ypa = 35, kind_ymfx = 40, kind_ypmx = 41, kind_ypax = 42;
constexpr int kind_first_xmile = 43, kind_last_xmile = 46;
constexpr int quiet_while_opening = 20;
constexpr int prompt_save = 3;
constexpr int model_text_filter = 2;  // the prompt's model text filter
constexpr int code_page_row_utf8 = 1;
constexpr int code_page_row_latin = 2;

// The directory the process started in, entered again when the first change fails.
std::string start_directory;
// Question 2206 is asked until the user declines it once.
bool stamp_question_off = false;
int open_count = 0;
// Syntax errors of the last model text read that the user chose to keep; the read itself
// may have shown none of them.
bool kept_with_errors = false;
// The user answered that the last model text read with syntax errors is not to be kept.
bool declined_by_user = false;
int open_answers = open_asks;

void change_open_count(int by)
{
    lock_with_timeout(&GV.counters_mutex, -1);
    open_count += by;
    pthread_mutex_unlock(&GV.counters_mutex);
}

// Counts one open from its start to its end, whichever way it ends (an abort included).
struct tag_counted_open {
    tag_counted_open() { change_open_count(1); }
    ~tag_counted_open() { change_open_count(-1); }
    tag_counted_open(const tag_counted_open &) = delete;
    tag_counted_open &operator=(const tag_counted_open &) = delete;
};

std::string folder_of(const char *path)
{
    const char *slash = strrchr(path, '/');
    return slash ? std::string(path, static_cast<size_t>(slash - path + 1)) : std::string();
}

bool valid_utf8(const unsigned char *p)
{
    while (*p) {
        int n = *p < 0x80 ? 0 : (*p & 0xE0) == 0xC0 ? 1 : (*p & 0xF0) == 0xE0 ? 2 : (*p & 0xF8) == 0xF0 ? 3 : -1;
        if (n < 0) return false;
        ++p;
        for (int i = 0; i < n; i++, ++p)
            if ((*p & 0xC0) != 0x80) return false;
    }
    return true;
}

// Scans the current file input from its start for a byte above 127 (the scan stops at the
// first line that holds one) and rewinds it. *utf8 tells whether that line is valid UTF-8.
bool has_high_bytes(bool *utf8)
{
    line_damage_unsaid_scope read_again_after;
    rewind_line_input();
    bool found = false;
    while (!found && read_line(0) != 0) {
        for (const unsigned char *p = reinterpret_cast<const unsigned char *>(text_path.cursor); *p; ++p) {
            if (*p >= 0x80) {
                found = true;
                *utf8 = valid_utf8(reinterpret_cast<const unsigned char *>(text_path.cursor));
                break;
            }
        }
    }
    rewind_line_input();
    return found;
}

bool is_utf8_line() { return strcmp(text_path.cursor, "{UTF-8}\n") == 0; }

// Reads the first line and tells whether it is the encoding marker. Any other line is read
// again by the parse, which says what damage it holds.
bool first_line_is_utf8_marker()
{
    line_damage_unsaid_scope read_again_after;
    return read_line(0) != 0 && is_utf8_line();
}

void close_inputs()
{
    while (text_path.input_kind != 0) pop_line_input();
}

// Makes the model current the way its window would. Without model windows it is made
// current with no window: its ownership byte stays 0, so set_current_model never frees it
// (the caller owns it), and set_current_model refreshes the current-model state, as callers
// do after a window.
void show_model(model_hnd model, const char *path)
{
    if (has_model_windows()) create_sketch_window(model, path, nullptr, 0, 0, 0, 0, 0, 0);
    else engine_services.set_current_model(model, nullptr, 0, nullptr, path && *path ? path : nullptr);
}

// A new model with the control equations and default settings, made current. The settings
// dialog that an ask level of 1 or more would show has no headless form.
model_hnd new_empty_model()
{
    model_hnd model = create_empty_model("", 0);
    if (!model) return nullptr;
    read_model_settings(model, "", "", 0, 0);
    show_model(model, "");
    if (has_model_windows()) engine_services.refresh_model_state();
    return model;
}

// On the toolkit road the toolkit's window shows it, else a message box.
void show_description(model_hnd model, bool toolkit_gui)
{
    tag_model_block *m = model_head(model);
    if (!(m->model_options & 0x01) || !m->root_group) return;
    const tag_sym_entry *root = sym_entry(model, m->root_group);
    const char *comment = root && root->comment ? pool_text(m->comment_pool, root->comment) : nullptr;
    if (!comment || !*comment) return;
    if (toolkit_gui) newgui_show_model_description(model, comment);
    else report(0, msg_box_info, "%s", comment);
}

// A side copy (".3ymfx") beside the file holds the model as it was last saved in binary
// form. The user may keep it under a name of its own (converted to text for a ".mdl"
// name), which is then opened in place of the file. false when the open ends here (no name
// chosen). Quiet, the file is opened as named; for a tool that cannot ask too, saying which
// copy is there and what to do with it.
bool offer_side_copy(std::string &full, const tag_engine_preferences &preferences)
{
    if (get_quiet_messages()) return true;
    std::string side = change_extension(full.c_str(), kind_side_copy, 1);
    if (side == full || !file_exists(side.c_str(), 1)) return true;
    if (open_answers != open_asks) {
        report(0, msg_warning, GetResourceString(msg_recovery_copy_held), side.c_str(), full.c_str());
        return true;
    }
    if (message_box_printf(GetResourceString(msg_side_copy_found), path_basename(full.c_str())) == 0) return true;
    char *answer = prompt_file_name(GetResourceString(msg_side_copy_name), "", prompt_save, model_text_filter, 0,
                                    file_kind_model_text, 0, 0, "mdl");
    if (!answer || !*answer) return false;
    char *chosen = nullptr;
    join_path(nullptr, answer, nullptr, nullptr, &chosen);
    if (!chosen || !set_model_directory(folder_of(chosen).c_str(), 1, preferences)) return false;
    if (file_kind_of(chosen, -1) == file_kind_model_text) {
        convert_binary_model("YMF2MDL", side.c_str(), chosen, binary_source_as_given);
    } else if (!file_rename(side.c_str(), chosen)) {
        // one rename replaces the chosen file, so a failure leaves both files as they were
        report(0, msg_box_error, GetResourceString(msg_open_failed), chosen);
        return false;
    }
    full = chosen;
    return true;
}

// Says that the model just read has errors and names the first: an equation that did not
// parse, else the first error of its check with its variable.
void report_model_errors(model_hnd model)
{
    // a copy: the report below may itself become the first error and replace the record
    const tag_first_model_error first = first_model_error(model);
    if (!first.variable.empty())
        report(0, msg_error, GetResourceString(msg_model_first_error), first.variable.c_str());
    else if (!first.text.empty())
        report(0, msg_error, GetResourceString(msg_model_first_error_text), first.text.c_str());
    else
        report(0, msg_error, "%s", GetResourceString(msg_model_has_errors));
}

// A model cut short before its control section opens without a word from the check, which
// takes a control variable without equation for one fed by data: the user is told at the
// open that no run can start, naming the variables it lacks.
void report_missing_time_bounds(model_hnd model)
{
    cache_builtin_symbols(model);
    std::string names;
    const struct {
        uint32_t sym;
        const char *name;
    } bounds[] = {{builtin_symbols(model).initial_time, "INITIAL TIME"},
                  {builtin_symbols(model).final_time, "FINAL TIME"},
                  {builtin_symbols(model).time_step, "TIME STEP"},
                  {builtin_symbols(model).saveper, "SAVEPER"}};
    for (const auto &b : bounds) {
        const tag_sym_entry *e = b.sym ? sym_entry(model, b.sym) : nullptr;
        if (e && e->first_equation) continue;
        if (!names.empty()) names += ", ";
        names += e ? symbol_display_name(model, b.sym, 1) : b.name;
    }
    if (!names.empty()) report(0, msg_warning, GetResourceString(msg_no_time_bounds), names.c_str());
}

}  // namespace

tag_first_model_error first_model_error(model_hnd model)
{
    tag_first_model_error out;
    std::vector<tag_kept_syntax_error> items = kept_syntax_errors(model);
    if (!items.empty()) {
        out.variable = kept_syntax_error_description(model, items[0]);
        return out;
    }
    const tag_first_error first = report_first_error();
    auto sym = static_cast<uint32_t>(first.symbol);
    if (first.text.empty()) return out;
    if (first.symbol > 0 && sym_entry(model, sym) && sym_entry(model, sym)->name)
        out.variable = std::string(symbol_display_name(model, sym, 1)) + ": " + first.text;
    else
        out.text = first.text;
    return out;
}

int model_open_in_progress()
{
    lock_with_timeout(&GV.counters_mutex, -1);
    int n = open_count;
    pthread_mutex_unlock(&GV.counters_mutex);
    return n;
}

int set_model_directory(const char *directory, int test_only, const tag_engine_preferences &preferences)
{
    if (!directory || !GV.engine_strings || !*GV.engine_strings) return 0;
    if (preferences.toolkit_gui && current_model()) {
        tag_model_settings *s = settings_of(current_model());
        if (s && settings_lines(s)->settings_lock) return 1;
    }
    std::string dir = directory;
    if (dir.empty() || dir.back() != '/') dir += '/';
    const char *remembered = model_directory();
    if (remembered && dir == remembered) return 1;
    if (start_directory.empty()) start_directory = current_directory();
    if (change_directory(dir.c_str()) != 0) {
        report(0, msg_box_error, GetResourceString(msg_cannot_enter_folder), dir.c_str());
        if (!remembered) change_directory(start_directory.c_str());
        return 0;
    }
    if (test_only && remembered) {
        change_directory(remembered);
    } else {
        remember_model_directory(dir.c_str());
    }
    return 1;
}

int preload_excel_aliases(model_hnd model)
{
    tag_model_settings *s = settings_of(model);
    if (!s) return 0;
    settings_heap(s);
    std::vector<std::string> aliases;
    std::string lines = settings_section_kept(s);
    for (size_t at = 0; at < lines.size();) {
        size_t end = lines.find('\n', at);
        if (lines.compare(at, 3, "30:") == 0) aliases.push_back(lines.substr(at + 3, end - at - 3));
        at = end + 1;
    }
    if (!aliases.empty()) store_alias_list(s, aliases);
    return 1;
}

model_hnd load_model_text(const char *path, int ask, int *converted, int no_encoding_scan, model_hnd existing,
                          const tag_engine_preferences &preferences)
{
    if (!path || !*path) return nullptr;
    const int read_errors_before = read_errors_said();
    output_printf_fn saved_output = text_path.output_printf;
    text_path.output_printf = log_printf_wrapped;
    // The names stay out of scratch memory: the character-set question and the code-page
    // list run the event loop, whose idle step empties scratch memory, and so may the
    // checks that follow the reading.
    const std::string file_name = change_extension(path, file_kind_model_text, 0);
    const char *file = file_name.c_str();
    // a damaged byte (a NUL) said anywhere in the reading is text the model does not keep
    const int text_errors_before = text_errors_said();
    if (!push_line_input_file(file, 0, 0, -1)) {
        text_path.output_printf = saved_output;
        report_input_not_opened(msg_box_error, msg_cannot_open_model_text, msg_model_text_not_opened, file);
        return nullptr;
    }

    std::string converted_name;  // the converted copy read in place of the file, when made
    if (first_line_is_utf8_marker()) {
        text_path.cursor += strlen(text_path.cursor);  // the parser goes on with the next line
    } else {
        bool utf8 = false;
        bool high = !no_encoding_scan && has_high_bytes(&utf8);
        rewind_line_input();  // the parser reads the first line again
        if (high && open_answers != open_asks) {
            // no one to ask: as the question offers it, and named when refused
            close_inputs();
            bool read = unasked_model_text(file, &converted_name) == 1;
            const char *source = converted_name.empty() ? file : converted_name.c_str();
            if (read && !push_line_input_file(source, 0, 0, -1)) {
                report(0, msg_error, GetResourceString(msg_converted_unreadable), source);
                read = false;
            }
            if (!read) {
                if (!converted_name.empty()) file_delete(converted_name.c_str(), 1);
                text_path.output_printf = saved_output;
                return nullptr;
            }
            high = false;  // answered
        }
        int answer = high ? ask_yes_no_cancel(GetResourceString(msg_encoding_question), file) : 0;
        if (answer != 0) {
            close_inputs();
            if (converted) *converted = 1;
            int choice = answer < 0 ? -1
                                    : choose_code_page(GetResourceString(msg_choose_code_page), 0,
                                                       utf8 ? code_page_row_utf8 : code_page_row_latin);
            if (choice > 0 && choice != code_page_row_utf8) {
                const char *made = convert_text_encoding(file, choice, code_page_row_utf8);
                if (made) converted_name = made;
                else choice = -1;
            }
            const char *source = converted_name.empty() ? file : converted_name.c_str();
            if (choice > 0 && !push_line_input_file(source, 0, 0, -1)) {
                report(0, msg_error, GetResourceString(msg_converted_unreadable), source);
                choice = -1;
            }
            if (choice < 0) {
                if (!converted_name.empty()) file_delete(converted_name.c_str(), 1);
                text_path.output_printf = saved_output;
                return nullptr;
            }
            if (first_line_is_utf8_marker()) text_path.cursor += strlen(text_path.cursor);
            else rewind_line_input();
        }
    }

    log_file_control(log_append);
    model_hnd model = existing;
    // a model dropped here leaves the parse on the model it was on before
    const model_hnd parse_before = parse_model();
    if (!model) {
        set_message_count(msg_error, 0);
        model = new_model(file, 1, 0);
    }
    const std::string full = expand_path(nullptr, file);
    set_model_directory(folder_of(full.c_str()).c_str(), 0, preferences);

    int result = parse_model_equations(model, 1);
    // the scanner stops at the first section marker and leaves the rest to this reader,
    // which reads it from the same open: a marker inside an included file is none of the
    // model file's
    bool in_model_file = text_path.input_kind == 1 && line_input_depth() == 1;
    // no program knows its screen's resolution: old sketch positions are scaled as at 96 dpi
    const tag_sketch_read sketch{view_look_of(preferences)};
    read_model_sections(model, in_model_file ? line_input_line_start() : -1, sketch);
    close_inputs();
    if (read_errors_said() != read_errors_before) {
        // The file was not read to its end (the failure is said): what parsed is only a
        // part of the model, and no window, save or run may take it for the whole.
        if (!existing) free_model(model, 0);
        if (parse_model() == model) set_parse_model(parse_before);
        log_file_control(log_release);
        if (!converted_name.empty()) file_delete(converted_name.c_str(), 1);
        text_path.output_printf = saved_output;
        return nullptr;
    }

    bool keep = true;
    bool text_left_out = false;
    kept_with_errors = declined_by_user = false;
    if (result == 1028) {
        cache_builtin_symbols(model);
        check_model(model, 1, 0);
        report(0, msg_error, "%s", GetResourceString(msg_completion_failed));
    } else {
        if (!existing && (result != 0 || message_count(msg_error) != 0)) {
            // the question names the first equation that did not parse
            std::vector<tag_kept_syntax_error> items = kept_syntax_errors(model);
            // an item that did not parse is kept as written, others leave text out
            const bool leaves_text_out = (result != 0 && result != 1000) || parse_dropped_items() != 0 ||
                                         text_errors_said() != text_errors_before;
            auto asked = [&] {
                if (!items.empty())
                    return message_box_printf(GetResourceString(msg_keep_with_first_error), file,
                                              kept_syntax_error_description(model, items[0]));
                // no equation to name: the reason the text was not read (a NUL byte, a
                // damaged file) is what the user decides on
                const tag_first_model_error first = first_model_error(model);
                const std::string &reason = first.variable.empty() ? first.text : first.variable;
                // (a NUL byte left out, where every equation parses, is no syntax error either)
                if (!reason.empty())
                    return message_box_printf(GetResourceString(msg_keep_unread_text), file, reason.c_str());
                return message_box_printf(GetResourceString(msg_keep_with_errors), file);
            };
            keep = ask && (open_answers == open_keeps_syntax_errors || (open_answers == open_asks && asked() != 0));
            kept_with_errors = keep;
            text_left_out = keep && leaves_text_out;
            if (!keep) {
                // Declined: nothing of the file is kept, and nothing is put in its place, so
                // a window goes on showing what it showed and its name stays off the file.
                report(0, msg_error, "%s", GetResourceString(msg_syntax_errors));
                declined_by_user = ask && open_answers == open_asks;
                free_model(model, 0);
                if (parse_model() == model) set_parse_model(parse_before);
                model = nullptr;
            }
        }
        if (keep) {
            model_head(model)->text_read = text_left_out ? model_text_partial : model_text_whole;
            cache_builtin_symbols(model);
            preload_excel_aliases(model);
            check_model(model, 1, 0);
            stamp_model_info(model, full.c_str());
            if (message_count(msg_error) != 0) report_model_errors(model);
        }
    }
    log_file_control(log_release);
    if (!converted_name.empty()) file_delete(converted_name.c_str(), 1);
    text_path.output_printf = saved_output;
    return model;
}

bool model_text_read_whole(model_hnd model)
{
    const tag_model_block *m = model_head(model);
    return !m || m->text_read != model_text_partial;
}

void forget_text_left_out(model_hnd model)
{
    tag_model_block *m = model_head(model);
    if (m && m->text_read == model_text_partial) m->text_read = model_text_whole;
}

void set_open_answers(int answers) { open_answers = answers; }

model_hnd open_model_file(int from_file, int ask_level, char *path, const tag_engine_preferences &preferences)
{
    const bool toolkit_gui = preferences.toolkit_gui != 0;
    // a new empty model counts too: the main thread must not switch the current model
    // while a worker builds one
    tag_counted_open counted;
    int package_mode = 0, package_type = 0, subtype = 0;
    std::string caller_path = path ? path : "";
    std::string open_path = caller_path;
    if (from_file && !open_path.empty()) {
        int kind = file_kind_of(open_path.c_str(), -1);
        if (kind == kind_ypm || kind == kind_ypa || kind == kind_ypmx || kind == kind_ypax) {
            char *member = open_package(open_path.c_str(), nullptr, nullptr, nullptr);
            if (!member) return nullptr;
            package_mode = kind == kind_ypm || kind == kind_ypmx ? 1 : 2;
            package_type = kind == kind_ypm ? 1 : kind == kind_ypmx ? 2 : kind == kind_ypa ? 3 : 4;
            subtype = package_subtype();
            open_path = member;
        }
    }
    if (!open_path.empty() && find_model_window(open_path.c_str(), 1, 0)) return nullptr;
    if (!from_file) return new_empty_model();
    if (open_path.empty()) return nullptr;

    char *directory = nullptr, *name = nullptr, *full = nullptr;
    join_path(nullptr, open_path.c_str(), &directory, &name, &full);
    if (!name || !*name) return nullptr;
    // said before a reader would block on a pipe or take a folder for a missing file
    if (model_path_problem(full) == msg_model_not_regular) {
        report(0, msg_box_error, GetResourceString(msg_model_not_regular), full);
        return nullptr;
    }
    if (!set_model_directory(folder_of(full).c_str(), 1, preferences)) return nullptr;
    std::string chosen_path = full;
    if (!offer_side_copy(chosen_path, preferences)) return nullptr;
    full = scratch_strdup(chosen_path.c_str());
    std::string folder = folder_of(full);
    std::string file_name = path_basename(full);
    if (file_name == "()") {
        set_model_directory(folder.c_str(), 0, preferences);
        char empty[] = "";
        return open_model_file(0, 0, empty, preferences);
    }

    int kind = file_kind_of(full, -1);
    if (package_mode == 1 || (package_mode == 2 && kind == file_kind_model_text))
        kind = package_type == 1 || package_type == 3 ? file_kind_binary_model : kind_ymfx;
    bool text_kind = kind == file_kind_model_text || (kind >= kind_first_xmile && kind <= kind_last_xmile);
    bool binary_kind = kind == file_kind_binary_model || kind == kind_ymfx;
    if (!text_kind && !binary_kind && kind != kind_side_copy) {
        char *extension = file_extension(full);
        report(0, msg_box_error, GetResourceString(msg_unknown_extension), extension ? extension : "", full);
        return nullptr;
    }

    set_message_count(msg_error, 0);
    int box_errors_before = message_count(msg_box_error);
    const int box_warnings_before = message_count(msg_box_warning);
    std::string read_path = full;
    model_hnd model = nullptr;
    bool reported = false;
    int converted = 0;
    bool exists = file_exists(full, 0) != 0;
    // A file that does not start as a run data file is not given to the binary reader,
    // which would report it as damaged.
    int probe = exists ? open_run_file(full, nullptr, -1, -1, kind) : -1;
    if (probe >= 0) file_close_handle(probe);
    if (probe >= 0 || binary_kind) model = load_run_file(full, 2, kind, package_mode, kind);
    // a model part the reader found damaged was named so: the file does hold a model
    const bool load_said_why = message_count(msg_error) != 0;
    bool from_binary = model != nullptr;
    if (from_binary) {
        model = reread_embedded_model_text(model, full, preferences);
        reported = model == nullptr;  // its failures are reported there
    }
    if (!model && !from_binary && exists) {
        set_message_count(msg_error, 0);
        if (probe >= 0) {
            // a reader that told the user why (a wrong password) needs no second box
            if (message_count(msg_box_warning) == box_warnings_before && !load_said_why)
                report(0, msg_box_error, GetResourceString(msg_run_without_model), full);
            reported = true;
        } else if (package_mode == 0) {
            {
                quiet_level_scope quiet(quiet_while_opening);
                bool read = text_kind || message_box_printf(GetResourceString(msg_read_as_text), full) != 0;
                if (read && kind >= kind_first_xmile && kind <= kind_last_xmile) {
                    set_message_count(msg_box_error, 0);
                    // the reader reports why it failed
                    char *converted_path = ImportXmileModel(full);
                    if (!converted_path) reported = true;
                    read = converted_path != nullptr;
                    if (read) read_path = converted_path;
                }
                if (read) model = load_model_text(read_path.c_str(), 1, &converted, 0, nullptr, preferences);
                // the toolkit's window goes on with what it showed and needs no word of the
                // user's own No; the classic windows close the open with the failure box
                if (read && !model && declined_by_user && toolkit_gui) reported = true;
            }
            // the messages of the read were counted but not shown: a model kept in spite
            // of its errors must not look sound. A caller that sees every message was
            // told so by the read itself when its check counted errors.
            bool told = show_every_message() && message_count(msg_error) != 0;
            if (model && (kept_with_errors || message_count(msg_error) != 0) && !told)
                report_model_errors(model);
        }
    }
    if (!model) {
        if (!reported && ask_level >= 0 && message_count(msg_box_error) == box_errors_before)
            report(0, msg_box_warning, GetResourceString(msg_open_failed), full);
        if (toolkit_gui && path) path[0] = 0;
        return nullptr;
    }

    report_missing_time_bounds(model);
    // the opened model's folder stays the model directory: its runs and relative file names
    // resolve there, never in the folder of a model opened before it
    std::string model_folder = folder_of(expand_path(nullptr, read_path.c_str()));
    set_model_directory(model_folder.c_str(), 0, preferences);
    read_model_settings(model, model_folder.c_str(), path_basename(read_path.c_str()), 1, 0);
    if (package_mode) {
        tag_model_settings *s = settings_of(model);
        s->package_open = 1;
        *settings_field<uint8_t>(s, settings_package_subtype_byte) = static_cast<uint8_t>(subtype);
    }
    bool skip_views = kind == 0 || kind == 1 || kind == kind_side_copy || kind == 29 || kind == kind_ypm ||
                      kind == kind_ypa || kind >= 39;
    if (!skip_views) compact_all_views(model);
    if (model_head(model)->stamp_mark != 13 && !stamp_question_off &&
        message_box_printf("%s", GetResourceString(msg_not_text_read)) == 0)
        stamp_question_off = true;
    model_head(model)->opened = 1;
    show_description(model, toolkit_gui);
    bool unnamed = kind == kind_side_copy || (!toolkit_gui && converted);
    show_model(model, unnamed ? "" : read_path.c_str());
    if (!caller_path.empty()) {
        recent_models(caller_path.c_str(), 1);
        if (package_mode) {
            char *expanded = expand_path(nullptr, caller_path.c_str());
            if (ini_table_loaded()) {
                write_profile_string("Model", expanded);
            } else if (read_ini_file(nullptr, nullptr, 1) == 1) {
                write_profile_string("Model", expanded);
                write_ini_file(1);
            }
        }
    }
    if (has_model_windows()) engine_services.refresh_model_state();  // without windows, making it current did
    return model;
}

int model_path_problem(const char *path)
{
    struct stat st {};
    if (!path || !*path || stat(path, &st) != 0)
        return path && *path && errno != ENOENT && errno != ENOTDIR ? msg_model_unreadable : msg_model_missing;
    return S_ISREG(st.st_mode) ? 0 : msg_model_not_regular;
}

bool report_model_path_problem(const char *path)
{
    const int why = model_path_problem(path);
    if (why == msg_model_unreadable) report_input_not_opened(msg_error, why, msg_model_text_not_opened, path);
    else if (why) report(0, msg_error, GetResourceString(why), path);
    return why != 0;
}
