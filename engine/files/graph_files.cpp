// Reading graph sets from graph files and the model file's graph section, and writing them
// into a model file or to their own graph file.
#include "engine/files/graph_files.h"
#include "engine/runtime/gui_services.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "engine/files/graph_text.h"
#include "engine/files/settings_record.h"
#include "engine/model/model_services.h"
#include "engine/runtime/backup_copy.h"
#include "engine/runtime/file_kinds.h"
#include "engine/runtime/file_table.h"
#include "engine/runtime/temp_file.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/text_path.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/line_input.h"
#include "engine/runtime/message_dispatch.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/paths.h"
#include "engine/runtime/report.h"
#include "engine/rundata/run_file_format.h"
#include "engine/rundata/run_file_reader.h"

namespace {

// File-kind masks of the save dialog (its filters and second filters).
constexpr int graph_dialog_filters = 92;
constexpr int graph_dialog_second_filters = 93;
constexpr int graph_file_kind = 9;  // ".ygd"
// Three slashes, three dashes and three backslashes once the escapes are resolved, so nine bytes
// in the file. Comparisons use only those bytes, so text after them on the line does not matter.
constexpr char end_marker[] = "///---\\\\\\";
constexpr int end_marker_bytes = 9;
constexpr int text_code_page = -1;  // graph files are UTF-8: no conversion

// Opens path as a binary graph file: the file index positioned behind the header (its
// version in *version), -2 when it is no run data file, -1 when its header is refused.
int open_binary(const char *path, int *version)
{
    // The two failure codes steer the caller. After -2 it tries the path as text; after -1 the
    // file was recognised but refused, so no text reading follows. On success the handle stays
    // open and belongs to the caller.
    tag_run_header h{};
    int kind = file_kind_of(path, graph_file_kind);
    int file = open_run_file(path, &h, -1, 0, kind);
    if (file < 0) return -2;
    if (read_run_header(file, &h, kind) <= 0 || h.format != run_format_code ||
        (h.version != run_version_classic_f32 && h.version != run_version_x)) {
        report(0, msg_error, GetResourceString(msg_graph_file_version), path);
        file_close_handle(file);
        return -1;
    }
    *version = static_cast<int>(h.version);
    return file;
}

// The slot is emptied and given its heaps before parsing, because the section reader stores
// definitions straight into the set at index. The line input must already be in place; pushing and
// popping it is left to the caller.
int read_text_set(int index, model_hnd owner, const char *full, int at_marker, int quiet)
{
    init_graph_set(index, full, owner);
    read_graph_section(index, quiet, at_marker);
    return index;
}

}  // namespace

int read_graphs_and_tools(model_hnd owner, const char *path, int text_only, int quiet, int tools_only)
{
    // A null path takes the section from whatever line input is current. The set is created before
    // the marker is looked for, so a missing marker still yields an empty, usable set and does not
    // consume the line.
    if (!path) {
        int index = find_or_alloc_graph_set(nullptr);
        if (!index) return 0;
        init_graph_set(index, nullptr, owner);
        const char *line = text_path.cursor ? text_path.cursor : "";
        while (*line == ' ' || *line == '\t') ++line;
        if (strncmp(line, end_marker, end_marker_bytes) != 0) return index;
        read_graph_section(index, quiet, 1);
        // State -1 makes get_graph_set refuse the set, which keeps a tools-only load from being
        // used as ordinary graphs.
        if (tools_only) graph_set_at(index)->state = -1;
        return index;
    }

    // The lookup compares full file names, so path is expanded first. One file then maps to one
    // slot however it was spelled.
    const char *full = expand_path(nullptr, path);
    int found = find_or_alloc_graph_set(full);
    if (found) {
        tag_graph_set *s = graph_set_at(found);
        if (tools_only) return found;
        // A clean set is read again without asking. One in any other state, changed or tools only,
        // is replaced only after the user agrees; a quiet call keeps it and returns its index.
        if (s->state != 0) {
            if (quiet) return found;
            if (!message_box_printf(GetResourceString(msg_graphs_read_again), path)) return found;
            s->state = 0;
        }
    }

    // -2 stands for "not binary" from the start, so a text_only call skips the probing below and
    // falls through to the text branch.
    int binary = -2, version = 0;
    bool opened_text = false;
    if (!text_only) {
        if (file_exists(full, 0)) {
            binary = open_binary(full, &version);
            // Binary is tried first and text only as the fallback, so the content of the file
            // decides the form, not its extension.
            if (binary == -2) opened_text = push_line_input_file(full, 0, 0, text_code_page) == 1;
        }
        if (binary < 0 && !opened_text) {
            if (!quiet) report(0, msg_box_error, GetResourceString(msg_cannot_read_graph_file), path);
            return found;
        }
    }

    // A reread keeps its old index, so references to the set by number stay valid. Only a file
    // that was not loaded takes a new slot.
    int index = found ? found : find_or_alloc_graph_set(nullptr);
    if (!index) {
        if (binary >= 0) file_close_handle(binary);
        // The input is popped even when text_only means the caller pushed it: this function takes
        // over that input, as the normal text path below does too.
        if (opened_text || text_only) pop_line_input();
        return 0;
    }
    // Releasing also detaches an edit under way on this set, whose definition offset would mean
    // nothing in the newly read heap.
    if (found) release_graph_set(found);
    // The handle passes to read_binary_graph_set, which closes it on success and failure alike
    // once it has its slot.
    if (binary >= 0) return read_binary_graph_set(index, binary, version, full, quiet, tools_only);

    read_text_set(index, nullptr, full, 0, quiet);
    pop_line_input();
    set_report_context(nullptr);
    tag_graph_set *s = graph_set_at(index);
    if (text_only) s->ask = 1;
    s->state = tools_only ? -1 : 0;
    return index;
}

// Two separate jobs: with an open file the text is appended behind a marker line and nothing is
// asked; otherwise the name is settled, the text goes to a replacement file, a backup is made and
// the replacement is committed.
int write_tool_definitions(tag_model_settings *settings, int index, int file, int force, const char *path)
{
    if (index < 1 || index >= graph_set_count()) {
        report(0, msg_box_internal, "WU3213");
        return 0;
    }
    tag_graph_set *set = graph_set_at(index);
    std::string text;
    if (file >= 0) {
        text = std::string(end_marker, end_marker_bytes) + "\n";
        graph_set_text(set, text);
        if (file_write(file, text.data(), static_cast<int64_t>(text.size())) != static_cast<int64_t>(text.size()))
            return 0;
        set->state = 0;
        return 1;
    }

    std::string name = graph_set_file_name(set) ? graph_set_file_name(set) : "";
    // The set's own file is reused only without force, without an owning model and with a known
    // name. Even then the ask flag puts a question before the overwrite.
    if (!force && !set->owner && !name.empty()) {
        if (set->ask && !message_box_printf(GetResourceString(msg_replace_graph_file), name.c_str())) return 0;
    } else {
        if (toolkit_gui_active() && path && *path) {
            name = path;
        } else {
            const char *answer = prompt_file_name(GetResourceString(msg_graph_save_title), "", 1, graph_dialog_filters,
                                                  graph_dialog_second_filters, 0, 0, 0, "ygd");
            // An empty answer counts as cancelling, and nothing has been changed up to here.
            if (!answer || !*answer) return 0;
            name = answer;
        }
        // A model-owned set is not turned into a file set itself. A copy without an owner takes
        // the file name, and the settings are pointed at that copy.
        if (set->owner) {
            if (!settings) {
                report(0, msg_box_internal, "WUG3321");
                return 0;
            }
            int copy = copy_graph_set(index);
            if (!copy) return 0;
            *settings_field<uint8_t>(settings, settings_graph_set_byte) = static_cast<uint8_t>(copy);
            index = copy;
            // Both index and set must move to the copy, since everything below writes and marks
            // the set they name. Allocating the copy may also have moved the table, which leaves
            // the earlier pointer stale.
            set = graph_set_at(index);
        }
        char *full = nullptr;
        join_path(nullptr, name.c_str(), nullptr, nullptr, &full);
        name = full ? full : name;
        set_graph_set_file_name(set, name.c_str());
    }

    int out = file_create_replacing(name.c_str(), 0);
    if (out < 0) {
        report(0, msg_box_error, GetResourceString(msg_file_not_written), name.c_str(), strerror(errno));
        return 0;
    }
    graph_set_text(set, text);
    bool ok = file_write(out, text.data(), static_cast<int64_t>(text.size())) == static_cast<int64_t>(text.size());
    // errno is saved at once, because the calls that follow may overwrite it before the message is
    // built.
    int error = ok ? 0 : errno;
    // the backup is made only once the new file is whole; the rename then replaces the old
    if (ok && make_backup_copy(replacement_target(name.c_str()).c_str(), nullptr) != 1) {
        // Closing without file_commit leaves the existing file in place, so a failed backup never
        // costs the user the old version.
        file_close_handle(out);
        return 0;
    }
    if (ok && !file_commit(out)) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        file_close_handle(out);
        report(0, msg_box_error, GetResourceString(msg_file_not_written), name.c_str(), strerror(error));
        return 0;
    }
    // The set counts as clean only after the commit succeeded; the earlier exits leave its changed
    // state alone, so the edits still show as unsaved.
    graph_set_at(index)->state = 0;
    return 1;
}

namespace {

// Reads the graph section from the current line input into a new set owned by model and
// records it in the model's header; pops the input. The set's index, 0 when none.
int read_model_graph_input(model_hnd model)
{
    int index = 0;
    // the marker line itself ends in a backslash: it joins nothing
    if (read_nonblank_line(0, 0) != 0) index = read_graphs_and_tools(model, nullptr, 0, 1, 0);
    pop_line_input();
    // An index of 256 would be stored as 0, which means "no set", so any set beyond 255 is
    // released instead of recorded.
    if (index > UINT8_MAX) {  // the header keeps one byte
        release_graph_set(index);
        return 0;
    }
    model_head(model)->tool_entry = static_cast<uint8_t>(index);
    return index;
}

// An earlier set of the model goes before a new one is read for it.
void release_model_graph_set(tag_model_block *m)
{
    // The header byte is zeroed along with the release, so a failed read afterwards leaves the
    // model with no set, not with the number of a freed slot.
    if (m->tool_entry) release_graph_set(m->tool_entry);
    m->tool_entry = 0;
}

}  // namespace

int read_model_graph_text(model_hnd model, const char *text)
{
    tag_model_block *m = model_head(model);
    // The arguments are checked before the release: a null text keeps the model's present set.
    if (!m || !text) return 0;
    release_model_graph_set(m);

    // The text is cut into lines in place, so a private copy is needed. The line pointers refer
    // into it, and it must stay unchanged until read_model_graph_input has popped the input.
    std::string copy = text;
    std::vector<char *> lines;
    for (size_t start = 0; start < copy.size();) {
        size_t end = copy.find('\n', start);
        if (end == std::string::npos) end = copy.size();
        if (end < copy.size()) copy[end] = 0;  // the last line ends at the string's own NUL
        // "A\r\nB" gives "A" and "B": the newline at 2 and the return at 1 become NULs, and the
        // next line starts at 3. The test end > start keeps an empty line from touching the byte
        // before it.
        if (end > start && copy[end - 1] == '\r') copy[end - 1] = 0;
        lines.push_back(&copy[start]);
        start = end + 1;
    }
    if (lines.empty() || !push_line_input_lines(lines.data(), static_cast<int>(lines.size()), 0)) return 0;
    return read_model_graph_input(model);
}

int read_model_graph_section_at(model_hnd model, const char *path, int64_t offset)
{
    tag_model_block *m = model_head(model);
    // An offset of 0 or less means there is no section to read, and the model's present set is
    // then kept.
    if (!m || !path || offset <= 0) return 0;
    release_model_graph_set(m);
    if (!push_line_input_file(path, 0, offset, -1)) return 0;
    return read_model_graph_input(model);
}

int write_model_graph_section(model_hnd model, int file)
{
    tag_model_block *m = model_head(model);
    // A tool_entry of 0 gives a null set here, because graph_set_at refuses index 0. The marker is
    // still written, so the model file has its end marker in either case.
    tag_graph_set *set = m ? graph_set_at(m->tool_entry) : nullptr;
    if (!set || set->free) {
        std::string line = std::string(end_marker, end_marker_bytes) + "\n";
        return file_write(file, line.data(), static_cast<int64_t>(line.size())) == static_cast<int64_t>(line.size());
    }
    // Null settings will do, since writing into an open file never reaches the branch that copies
    // an owned set.
    return write_tool_definitions(nullptr, m->tool_entry, file, 0, nullptr);
}
