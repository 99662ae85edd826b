// Writing a whole model text file through a temporary file, and keeping the sketch and
// graph sections of a file that was read so that a save writes them back unchanged.
#include "engine/files/model_text_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/files/graph_files.h"
#include "engine/files/later_layer_services.h"
#include "engine/files/settings_record.h"
#include "engine/files/settings_section.h"
#include "engine/model/model_writer.h"
#include "engine/runtime/abort.h"
#include "engine/runtime/backup_copy.h"
#include "engine/runtime/file_kinds.h"
#include "engine/runtime/file_table.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/paths.h"
#include "engine/runtime/report.h"
#include "engine/runtime/temp_file.h"
#include "engine/runtime/text_output.h"

namespace {

constexpr int msg_cannot_create = 1874;
constexpr int msg_no_xmile_writer = 9541;
constexpr int first_xmile_kind = 43;
constexpr int last_xmile_kind = 46;
constexpr int model_text_line_length = 1024;
constexpr int model_text_width = 85;
constexpr int line_end_plain = 1;      // version 301: a broken line just ends
constexpr int line_end_backslash = 4;  // 300 and 364: "\" LF, the next line two tabs
constexpr const char *end_marker_line = "///---\\\\\\\n";
constexpr size_t copy_chunk = 65536;

// The kept text splits at its end-marker line into the views and the definitions.
size_t end_marker_position(const std::string &text)
{
    if (text.compare(0, 9, "///---\\\\\\") == 0) return 0;
    size_t at = text.find("\n///---\\\\\\");
    return at == std::string::npos ? std::string::npos : at + 1;
}

bool write_text(FILE *file, const std::string &text)
{
    if (text.empty()) return true;
    if (fwrite(text.data(), 1, text.size(), file) != text.size()) return false;
    return text.back() == '\n' || fputc('\n', file) != EOF;
}

// The equations and the kept views into file; false when a write failed.
bool write_front(model_hnd model, FILE *file, int version, const std::string &views)
{
    tag_model_settings *s = settings_of(model);
    uint8_t saved_spacing = GV.docprint_spacing;
    uint8_t saved_mode = GV.equation_text_mode;
    GV.docprint_spacing = 0;
    if (s) GV.equation_text_mode = static_cast<uint8_t>(settings_lines(s)->equation_text_mode);
    struct restore {
        uint8_t spacing, mode;
        ~restore()
        {
            GV.docprint_spacing = spacing;
            GV.equation_text_mode = mode;
            set_output_destination(1, 1, 0, output_to_nowhere, nullptr, nullptr);
        }
    } restore_state{saved_spacing, saved_mode};

    if (fputs("{UTF-8}\n", file) == EOF) return false;
    cache_builtin_symbols(model);
    set_output_destination(model_text_line_length, model_text_width,
                           version == model_sketch_version_digest ? line_end_plain : line_end_backslash,
                           output_to_file, nullptr, file);
    write_equation_section(model);
    return write_text(file, views) && !ferror(file);
}

// The end marker (or the kept definitions that begin with it) and the settings section,
// appended through the file table. Returns false when a write failed.
bool write_back(model_hnd model, const char *temp_path, const char *path, const std::string &tools)
{
    int file = file_open(temp_path, O_WRONLY | O_APPEND);
    if (file < 0) return false;
    bool ok;
    if (tools.empty()) {
        ok = write_model_graph_section(model, file) == 1;  // the end marker and the model's graph set
    } else {
        ok = file_write(file, tools.data(), static_cast<int64_t>(tools.size())) == static_cast<int64_t>(tools.size());
        if (ok && tools.back() != '\n') ok = file_write(file, "\n", 1) == 1;
    }
    if (ok) {
        int64_t at = file_seek(file, 0, 2);
        tag_model_settings *s = settings_of(model);
        if (s && at > 0) set_settings_value<int64_t>(s, settings_section_offset_byte, at);
        ok = at > 0 && write_model_settings(model, file, path, settings_via_file_table) == 1;
    }
    if (!file_close_handle(file)) ok = false;
    return ok;
}

bool xmile_kind(int kind) { return kind >= first_xmile_kind && kind <= last_xmile_kind; }

}  // namespace

int write_model_text(model_hnd model, const char *path, int no_settings, int version, int option)
{
    (void)option;
    if (!model_head(model) || !path || !*path) return 0;
    int kind = file_kind_of(path, file_kind_model_text);
    if (version == 0) version = model_sketch_version_plain;
    bool normal = version == model_sketch_version_plain || version == model_sketch_version_digest ||
                  version == model_sketch_version_x;
    if (xmile_kind(kind)) {
        if (ExportXmileModel) ExportXmileModel(model, path);
        else report(0, msg_box_error, GetResourceString(msg_no_xmile_writer), path);
        return 0;
    }

    char *full = expand_path(nullptr, path);
    char *temp_path = nullptr;
    FILE *file = temp_file_open(full, &temp_path);
    if (!file) {
        report(0, msg_box_error, GetResourceString(msg_cannot_create), path);
        return 0;
    }

    std::string kept;
    if (tag_model_settings *s = settings_of(model))
        if (const char *text = settings_heap_text(s, settings_lines(s)->sketch_text)) kept = text;
    size_t split = end_marker_position(kept);
    std::string views = kept.substr(0, split);
    std::string tools = split == std::string::npos ? std::string() : kept.substr(split);

    bool ok = false;
    bool file_open_now = true;
    try {
        run_abort_scope run_trap;
        fatal_abort_scope fatal_trap;
        ok = write_front(model, file, version, views);
        ok = fflush(file) == 0 && fsync(fileno(file)) == 0 && ok;
        file_open_now = false;
        if (fclose(file) != 0) ok = false;
        if (ok && !no_settings && normal) ok = write_back(model, temp_path, full, tools);
    } catch (const run_abort_error &) {
        ok = false;
    } catch (const fatal_error &) {
        ok = false;
    }
    if (file_open_now) fclose(file);
    if (ok) ok = make_backup_copy(full, nullptr) == 1 && rename(temp_path, full) == 0;
    if (!ok) {
        unlink(temp_path);
        report(0, msg_box_error, GetResourceString(msg_cannot_create), path);
        return 0;
    }
    return 1;
}

void keep_model_sections(model_hnd model, const char *path, int64_t marker_line_start)
{
    tag_model_settings *s = settings_of(model);
    if (!s || marker_line_start < 0) return;
    int file = file_open(path, O_RDONLY);
    if (file < 0) return;
    std::string text;
    if (file_seek(file, marker_line_start, 0) == marker_line_start) {
        std::string chunk(copy_chunk, '\0');
        for (;;) {
            int64_t got = file_read(file, chunk.data(), static_cast<int64_t>(chunk.size()));
            if (got <= 0) break;
            text.append(chunk.data(), static_cast<size_t>(got));
        }
    }
    file_close_handle(file);

    size_t at = std::string::npos;
    if (text.compare(0, settings_marker_bytes, settings_marker, settings_marker_bytes) == 0) {
        at = 0;
    } else {
        for (size_t p = text.find(settings_marker, 0, settings_marker_bytes); p != std::string::npos;
             p = text.find(settings_marker, p + 1, settings_marker_bytes)) {
            if (text[p - 1] == '\n' || text[p - 1] == '\r') {
                at = p;
                break;
            }
        }
    }
    set_settings_value<int64_t>(s, settings_section_offset_byte,
                                at == std::string::npos ? 0 : marker_line_start + static_cast<int64_t>(at));
    std::string kept = text.substr(0, at);
    // the line input drops NUL bytes too; a text of the heap cannot hold them
    kept.erase(std::remove(kept.begin(), kept.end(), '\0'), kept.end());
    // the graph definitions become the model's graph set; only the views stay kept
    size_t split = end_marker_position(kept);
    if (split != std::string::npos) {
        read_model_graph_text(model, kept.c_str() + split);
        kept.resize(split);
    }
    tag_settings_lines *f = settings_lines(s);
    set_settings_text(s, &f->sketch_text, kept.c_str(), 0);
}
