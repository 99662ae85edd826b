// Writing a whole model text file through a temporary file, and reading the sketch and
// graph sections of a file whose equations were parsed.
#include "engine/files/model_text_file.h"
#include "engine/runtime/formats_services.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/files/graph_files.h"
#include "engine/files/model_reform.h"
#include "engine/files/settings_record.h"
#include "engine/files/settings_section.h"
#include "engine/files/sketch_section.h"
#include "engine/model/model_writer.h"
#include "engine/model/sketch_marker.h"
#include "engine/model/writer_state.h"
#include "engine/runtime/abort.h"
#include "engine/runtime/backup_copy.h"
#include "engine/runtime/file_kinds.h"
#include "engine/runtime/file_table.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/text_path.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/line_input.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/paths.h"
#include "engine/runtime/report.h"
#include "engine/runtime/temp_file.h"
#include "engine/runtime/text_output.h"

namespace {

constexpr int first_xmile_kind = 43;
constexpr int last_xmile_kind = 46;
constexpr int model_text_line_length = 1024;
constexpr int model_text_width = 85;
constexpr int line_end_plain = 1;      // version 301: a broken line just ends
constexpr int line_end_backslash = 4;  // 300 and 364: "\" LF, the next line two tabs

// The equations and the views into file; false when a write failed.
bool write_front(model_hnd model, const char *path, FILE *file, int version)
{
    tag_model_settings *s = settings_of(model);
    uint8_t saved_spacing = text_path.docprint_spacing;
    uint8_t saved_mode = writer_state.equation_text_mode;
    text_path.docprint_spacing = 0;
    if (s) writer_state.equation_text_mode = static_cast<uint8_t>(settings_lines(s)->equation_text_mode);
    // a reform asks for its own form of the equations, whatever the model's setting
    if (reform_options.form) writer_state.equation_text_mode = reform_options.form;
    struct restore {
        uint8_t spacing, mode;
        ~restore()
        {
            text_path.docprint_spacing = spacing;
            writer_state.equation_text_mode = mode;
            set_output_destination(1, 1, 0, output_to_nowhere, nullptr, nullptr);
        }
    } restore_state{saved_spacing, saved_mode};

    if (fputs("{UTF-8}\n", file) == EOF) return false;
    cache_builtin_symbols(model);
    set_output_destination(model_text_line_length, model_text_width,
                           version == model_sketch_version_digest ? line_end_plain : line_end_backslash,
                           output_to_file, nullptr, file);
    write_equation_section(model, reform_options.order != 0);
    return !ferror(file) && write_sketch_section(model, path, file, version) == 1;
}

// The end marker with the model's graph definitions and the settings section, appended
// through the file table; the working-settings file, when the model has one, is left in
// *working_file for the caller to put in place. Returns false when a write failed.
bool write_back(model_hnd model, const char *temp_path, const char *path, tag_replacement *working_file)
{
    int file = file_open(temp_path, O_WRONLY | O_APPEND);
    if (file < 0) return false;
    bool ok = write_model_graph_section(model, file) == 1;
    if (ok) {
        int64_t at = file_seek(file, 0, 2);
        tag_model_settings *s = settings_of(model);
        if (s && at > 0) set_settings_value<int64_t>(s, settings_section_offset_byte, at);
        ok = at > 0 && write_model_settings(model, file, path, settings_via_file_table, working_file) == 1;
    }
    if (!file_close_handle(file)) ok = false;
    return ok;
}

bool xmile_kind(int kind) { return kind >= first_xmile_kind && kind <= last_xmile_kind; }

const char *skip_blanks(const char *line)
{
    while (*line == ' ' || *line == '\t') ++line;
    return line;
}

bool line_starts(const char *line, const char *text, size_t bytes)
{
    return strncmp(skip_blanks(line), text, bytes) == 0;
}

}  // namespace

int write_model_text(model_hnd model, const char *path, int no_settings, int version, int option)
{
    (void)option;
    if (!model_head(model) || !path || !*path) return 0;
    int kind = file_kind_of(path, file_kind_model_text);
    if (version == 0) version = model_sketch_version(model);
    bool normal = version == model_sketch_version_plain || version == model_sketch_version_digest ||
                  version == model_sketch_version_x;
    if (xmile_kind(kind)) return ExportXmileModel(model, path);  // reports why it failed

    char *full = expand_path(nullptr, path);
    if (full && written_in_place(full)) {
        // The file records where its settings start, so a device or a pipe cannot hold it.
        report(0, msg_box_error, GetResourceString(msg_file_not_written), path, strerror(ESPIPE));
        return 0;
    }
    char *temp_path = nullptr;
    FILE *file = temp_file_open(full, &temp_path);
    if (!file) {
        report(0, msg_box_error, GetResourceString(msg_file_not_written), path, strerror(errno));
        return 0;
    }

    bool ok = false;
    bool file_open_now = true;
    int error = 0;
    tag_replacement working_file;  // the working settings, put in place after the model
    try {
        run_abort_scope run_trap;
        fatal_abort_scope fatal_trap;
        ok = write_front(model, full, file, version);
        ok = fflush(file) == 0 && ok;
        if (!ok) error = errno;
        file_open_now = false;
        if (fclose(file) != 0 && ok) {
            ok = false;
            error = errno;
        }
        if (ok && !no_settings && normal) {
            ok = write_back(model, temp_path, full, &working_file);
            if (!ok) error = errno;
        }
    } catch (const run_abort_error &) {
        ok = false;
    } catch (const fatal_error &) {
        ok = false;
    }
    if (file_open_now) fclose(file);
    // The old model is linked (or copied) to its backup name first and only then replaced
    // by the rename, so at every moment the model's name holds a whole model. Through a
    // symbolic link, the file it names is the one backed up and replaced.
    if (ok && make_backup_copy(replacement_target(full).c_str(), nullptr) != 1) {
        ok = false;
        error = 0;  // reported by the backup
    }
    if (!ok) temp_file_discard(temp_path);
    else if (!temp_file_replace(temp_path, full)) {  // which removes the temporary itself
        ok = false;
        error = errno;
    }
    if (!ok) {
        if (working_file.fd >= 0) replacement_abort(&working_file);
        if (error) report(0, msg_box_error, GetResourceString(msg_file_not_written), path, strerror(error));
        else report(0, msg_box_error, GetResourceString(msg_cannot_create_text_file), path);
        return 0;
    }
    // The model is saved; a working-settings file that cannot follow keeps the last save's.
    if (working_file.fd >= 0 && !replacement_commit(&working_file))
        report(0, msg_box_warning, GetResourceString(msg_working_file_not_replaced), working_file.target.c_str(),
               strerror(errno));
    return 1;
}

void read_model_sections(model_hnd model, int64_t marker_line_start, const tag_sketch_read &sketch)
{
    tag_model_settings *s = settings_of(model);
    tag_model_block *m = model_head(model);
    if (!m || !s) return;
    set_settings_value<int64_t>(s, settings_section_offset_byte, 0);
    // Read again from the marker line: the equation scanner joins lines that end in a
    // backslash, as the end-marker line does, so its line buffer may hold two lines.
    if (marker_line_start < 0 || line_input_restart_at(marker_line_start) != 1) return;
    bool more = read_nonblank_line(0, 0) != 0;
    if (more && is_sketch_marker_line(skip_blanks(text_path.current_line))) {
        more = read_sketch_section(model, sketch) == 1 && text_path.current_line[0] != line_input_end_mark;
    }
    if (more && line_starts(text_path.current_line, sketch_end_marker_text, sketch_marker_bytes)) {
        if (m->tool_entry) release_graph_set(m->tool_entry);
        m = model_head(model);
        m->tool_entry = 0;
        int index = read_graphs_and_tools(model, nullptr, 0, 1, 0);
        if (index > UINT8_MAX) {  // the header keeps one byte
            release_graph_set(index);
            index = 0;
        }
        model_head(model)->tool_entry = static_cast<uint8_t>(index);
        more = text_path.current_line[0] != line_input_end_mark;
    }
    if (more && is_settings_marker(text_path.current_line)) {
        set_settings_value<int64_t>(s, settings_section_offset_byte, line_input_line_start());
        settings_section_keep(s);
    }
}
