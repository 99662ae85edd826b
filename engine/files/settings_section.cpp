// Reading and writing the settings section of model files and the working-settings file.
#include "engine/files/settings_section.h"
#include "engine/runtime/import_services.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/files/settings_lines.h"
#include "engine/files/settings_record.h"
#include "engine/model/symbol_table.h"
#include "engine/model/units_equivalences.h"
#include "engine/runtime/engine_services.h"
#include "engine/runtime/file_kinds.h"
#include "engine/runtime/file_table.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/line_input.h"
#include "engine/runtime/message_dispatch.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/number_format.h"
#include "engine/runtime/paths.h"
#include "engine/runtime/ptr_list.h"
#include "engine/runtime/report.h"
#include "engine/runtime/run_flags.h"
#include "engine/runtime/scratch.h"
#include "engine/runtime/temp_file.h"
#include "engine/runtime/text_path.h"

constexpr int file_kind_working_settings = 49;
constexpr const char *scratch_model_name = "mdl.tmp";

bool is_settings_marker(const char *line)
{
    return line && strncmp(line, settings_marker, settings_marker_bytes) == 0;
}

// --- reading -----------------------------------------------------------------------------

int read_model_settings(model_hnd model, const char *folder, const char *name, int from_file, int with_units)
{
    tag_model_settings *s = settings_of(model);
    if (!s) return 0;
    bool uncounted = get_sim_mode() > 0;
    if (uncounted) set_message_kind_mode(msg_error, message_mode_uncounted);
    struct restore_mode {
        bool on;
        ~restore_mode()
        {
            if (on) clear_message_kind_mode(msg_error);
        }
    } restore{uncounted};

    if (!name || !*name) name = scratch_model_name;
    char *path = nullptr;
    join_path(folder && *folder ? folder : nullptr, name, nullptr, nullptr, &path);
    tag_settings_lines *f = settings_lines(s);
    if (f->settings_lock == 1) return 1;
    if (s->owns_runs) {
        report(0, msg_box_internal, "RMS3321");
        return 0;
    }
    s->owns_runs = 1;
    settings_heap(s);
    tag_model_block *m = model_head(model);
    if (!m->tool_entry) m->tool_entry = static_cast<uint8_t>(engine_services.new_tool_set_entry(0, nullptr, model));
    *settings_field<uint8_t>(s, settings_graph_set_byte) = m->tool_entry;

    if (from_file && folder && *folder) set_settings_text(s, &f->folder_text, folder, 0);
    read_settings_lines(model, from_file, path, folder, s, 0);
    if (refmode_set_count(s) > 0) import_data_for_model(model, name, 1);
    if (from_file) set_settings_text(s, &settings_lines(s)->folder_text, nullptr, 0);
    if (with_units) read_units_equivalences(s, nullptr, 0, nullptr);
    return 1;
}

// Gives each line of the current input up to its end to take, without its line feed; a
// line cut by the line input is given as far as it went and its remainder skipped.
template <class Take> static void each_input_line(Take take)
{
    bool in_cut_line = false;
    for (;;) {
        int r = read_line(0);
        if (r == 0) break;
        bool was_cut = in_cut_line;
        in_cut_line = r < 0;
        if (was_cut) continue;
        char *line = text_path.cursor;
        size_t n = strlen(line);
        if (n > 0 && line[n - 1] == '\n') line[n - 1] = 0;
        take(line);
    }
}

// One line "N:text"; a line without a number and a colon is skipped.
static void take_line(model_hnd model, tag_settings_read *state, char *line)
{
    int number = 0;
    char *colon = strchr(line, ':');
    if (!colon || sscanf(line, "%d", &number) != 1) return;
    settings_line_read(model, state, number, colon + 1);
}

void settings_section_keep(tag_model_settings *settings)
{
    // the marker first, so that even a section without lines is kept and not read again
    std::string lines(settings_marker, settings_marker_bytes);
    lines += '\n';
    each_input_line([&](const char *line) {
        lines += line;
        lines += '\n';
    });
    set_settings_text(settings, &settings_lines(settings)->section_text, lines.c_str(), 0);
}

std::string settings_section_kept(tag_model_settings *settings)
{
    tag_settings_lines *f = settings_lines(settings);
    std::string lines = f->section_text ? settings_heap_text(settings, f->section_text) : "";
    return lines;
}

// The lines of the section taken with the model text, which it then no longer holds.
static void take_kept_lines(model_hnd model, tag_model_settings *settings, tag_settings_read *state)
{
    // a copy: reading a line may grow the heap the kept text lies in
    std::string lines = settings_section_kept(settings);
    set_settings_text(settings, &settings_lines(settings)->section_text, nullptr, 0);
    size_t marker_end = lines.find('\n');
    for (size_t at = marker_end == std::string::npos ? lines.size() : marker_end + 1; at < lines.size();) {
        size_t end = lines.find('\n', at);
        std::string line = lines.substr(at, end - at);
        take_line(model, state, line.data());
        at = end + 1;
    }
}

// The section of a file read apart from its model (a run data or binary model file, at
// the offset its header gives, or a working-settings file): a file that cannot be opened,
// or holds no marker at a recorded offset, has changed or gone since its model was read,
// and its settings are lost: that is said, as the model then runs on default settings.
// False when the file could not be opened or a read of it failed (said).
static bool take_file_lines(model_hnd model, const char *path, int64_t start, int part, tag_settings_read *state)
{
    if (part == 0 && start <= 0) return true;  // offset 0: the file has no section
    errno = 0;
    const int read_errors = read_errors_said();
    if (!push_line_input_file(path, 0, start, -1)) {
        int error = errno;
        report(0, msg_warning, GetResourceString(msg_settings_not_read), path, strerror(error ? error : EIO));
        return false;
    }
    bool take = part != 0;
    if (part == 0) take = read_line(0) != 0 && is_settings_marker(text_path.cursor);
    if (take) each_input_line([&](char *line) { take_line(model, state, line); });
    else report(0, msg_warning, GetResourceString(msg_settings_not_found), path);
    pop_line_input();
    return read_errors_said() == read_errors;
}

int read_settings_lines(model_hnd model, int from_file, const char *path, const char *folder,
                        tag_model_settings *settings, int part)
{
    init_sketch_defaults(settings);
    if (!settings->spell_words) settings->spell_words = string_list_create();
    tag_settings_read state;
    if (from_file && part == 0 && settings_lines(settings)->section_text) {
        take_kept_lines(model, settings, &state);
    } else if (from_file && path) {
        int64_t start = part == 0 ? settings_value<int64_t>(settings, settings_section_offset_byte) : 0;
        // working settings that are there but were not read whole must not be saved over
        if (!take_file_lines(model, path, start, part, &state) && part == 2)
            settings_lines(settings)->working_unread = 1;
    }
    settings_read_finish(model, &state);

    tag_settings_lines *f = settings_lines(settings);
    if (from_file && path && part != 2 && f->separate_working) {
        char *working = change_extension(path, file_kind_working_settings, 1);
        // reading writes nothing: the next save makes the file
        if (file_exists(working, 0)) read_settings_lines(model, from_file, working, folder, settings, 2);
        else report(0, msg_warning, GetResourceString(msg_working_file_missing), working);
    }
    return 1;
}

// --- writing -----------------------------------------------------------------------------

static int write_raw(int descriptor, const char *bytes, size_t n, int mode)
{
    if (mode == settings_via_file_table)
        return file_write(descriptor, bytes, static_cast<int64_t>(n)) == static_cast<int64_t>(n) ? 1 : -1;
    if (mode == settings_via_descriptor || mode == settings_via_descriptor_unseen)
        return write_all(descriptor, bytes, static_cast<int64_t>(n)) == static_cast<int64_t>(n) ? 1 : -1;
    return 1;
}

void warn_settings_line_cut(int ok, int number)
{
    if (ok || number != 13) return;
    PelgorMessageBox("Error saving model. The list of data files is too long (possibly too many files or very long "
                     "paths). Data files list has been truncated in the saved model, check the correct files are "
                     "loaded before simulating again.",
                     "Error saving model", box_error);
}

int write_settings_line(int descriptor, int number, const char *text, int mode)
{
    if (!text) return 0;
    char line[settings_line_max + 2];
    int n = snprintf(line, sizeof line, "%d:", number);
    int ok = 1;
    for (const char *p = text; *p; ++p) {
        if (n >= settings_line_max) {
            ok = 0;
            break;
        }
        line[n++] = *p;
    }
    line[n++] = '\n';
    if (descriptor < 0) return 0;
    if (write_raw(descriptor, line, static_cast<size_t>(n), mode) < 0) return -1;
    if (mode != settings_via_descriptor_unseen) warn_settings_line_cut(ok, number);
    return ok;
}

int write_settings_number(int descriptor, int number, int mode, double value)
{
    // the reader takes a number as a 32-bit float: its shortest text keeps every digit
    char text[float_text_bytes];
    float_round_trip_text(static_cast<float>(value), text);
    char line[64];
    int n = snprintf(line, sizeof line, "%d:%s\n", number, text);
    if (descriptor < 0) return 1;
    return write_raw(descriptor, line, static_cast<size_t>(n), mode);
}

int write_working_settings(model_hnd model, int descriptor, const char *path, tag_model_settings *settings, int mode,
                           tag_replacement *working_file)
{
    if (working_file) working_file->fd = -1;
    if (settings_lines(settings)->separate_working && settings_lines(settings)->working_unread) {
        // what the model holds is defaults, or a part of the file: a save would put them
        // in place of the settings the file still holds
        report(0, msg_box_error, "%s", GetResourceString(msg_working_file_unread));
        return 0;
    }
    if (settings_lines(settings)->separate_working && path && *path && working_file) {
        char *working = change_extension(path, file_kind_working_settings, 1);
        if (working && replacement_open(working_file, working, false)) {
            if (write_working_lines(model, working_file->fd, settings_via_descriptor)) return 1;
            replacement_abort(working_file);
            return 0;
        }
        PelgorMessageBox(GetResourceString(msg_working_file_not_made), GetResourceString(msg_working_file_caption),
                         box_warning);
    }
    return write_working_lines(model, descriptor, mode);
}

int write_model_settings(model_hnd model, int descriptor, const char *path, int mode, tag_replacement *working_file)
{
    if (working_file) working_file->fd = -1;
    tag_model_settings *s = settings_of(model);
    if (descriptor == -1 || !s) return 0;
    char marker[settings_marker_bytes + 1];
    memcpy(marker, settings_marker, settings_marker_bytes);
    marker[settings_marker_bytes] = '\n';
    if (write_raw(descriptor, marker, sizeof marker, mode) < 0) return 0;
    int ok = write_working_settings(model, descriptor, path, s, mode, working_file);
    if (!write_model_lines(model, descriptor, mode)) ok = 0;
    if (!ok && working_file && working_file->fd >= 0) replacement_abort(working_file);
    return ok;
}

int write_model_settings(model_hnd model, int file)
{
    return write_model_settings(model, file, nullptr, settings_via_file_table);
}

std::string model_settings_text(model_hnd model)
{
    std::string text;
    FILE *scratch = tmpfile();
    if (!scratch) return text;
    int descriptor = fileno(scratch);
    if (write_model_settings(model, descriptor, nullptr, settings_via_descriptor_unseen) && lseek(descriptor, 0, SEEK_SET) == 0) {
        char buffer[4096];
        for (ssize_t n; (n = read(descriptor, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
    }
    fclose(scratch);
    return text;
}
