// The XMILE import driver: loads the document, hands the root's children to their
// readers, writes the converted model text beside the source and reports where.
#include "formats/xmile/xmile_import.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

#include "engine/runtime/backup_copy.h"
#include "engine/runtime/file_kinds.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "engine/runtime/scratch.h"
#include "engine/runtime/system_reason.h"
#include "engine/runtime/temp_file.h"
#include "formats/xmile/xmile_readers.h"

namespace {

constexpr int extension_none = 22;

// One warning names every module left out: the converted model lacks their parts, which a
// note among the notes of the import would not make plain.
void warn_of_dropped_modules(const CXMILEPelgorModel *model)
{
    if (model->dropped_modules.empty()) return;
    std::string names;
    for (const std::string &name : model->dropped_modules) names += (names.empty() ? "" : ", ") + name;
    report(0, msg_warning, GetResourceString(msg_xmile_modules_dropped), names.c_str());
}

// A document that cannot be loaded, in the message list and in a box, as the converter
// says every refusal.
void say_unloaded(int message, const char *path, int error)
{
    report(0, msg_info, GetResourceString(message), path, system_reason(error));
    report(0, msg_box_info, GetResourceString(message), path, system_reason(error));
}

}  // namespace

int ParseXmileFile(CXMILEPelgorModel *model, const char *path)
{
    // Opened and read here, so that a file the system refuses says why, and only a text
    // that is no XML is called one.
    FILE *file = fopen(path, "rb");
    if (!file) {
        say_unloaded(msg_xmile_not_opened, path, errno);
        return 0;
    }
    tinyxml2::XMLDocument document;
    errno = 0;
    tinyxml2::XMLError loaded = document.LoadFile(file);
    int error = errno;
    bool read_failed = ferror(file) || loaded == tinyxml2::XML_ERROR_FILE_READ_ERROR;
    fclose(file);
    if (loaded != tinyxml2::XML_SUCCESS && read_failed) {
        say_unloaded(msg_xmile_read_failed, path, error);
        return 0;
    }
    if (loaded != tinyxml2::XML_SUCCESS) {
        report(0, msg_info, "%s", GetResourceString(msg_xmile_not_readable));
        report(0, msg_box_info, "%s", GetResourceString(msg_xmile_not_readable));
        return 0;
    }
    model->path = path;
    const char *slash = strrchr(path, '/');
    model->file_name = slash && slash != path ? slash + 1 : path;
    size_t dot = model->file_name.rfind('.');
    model->name = dot == std::string::npos || dot == 0 ? "" : model->file_name.substr(0, dot);

    // The root is the first element: a comment or processing note before it is allowed
    // by XML and must not empty the model.
    const tinyxml2::XMLElement *root = document.FirstChildElement();
    if (!root || !xml_is(root, "xmile")) return 1;
    bool header = false, sim_specs = false, model_read = false;
    for (const xml_node *c = xml_first_child(root); c; c = xml_next(c)) {
        if (xml_is(c, "header") && !header) {
            header = true;
            ParseXmileHeader(model, c);
        } else if (xml_is(c, "sim_specs") && !sim_specs) {
            sim_specs = true;
            ParseXmileSimSpecs(model, c);
        } else if (xml_is(c, "model_units")) {
            ParseXmileModelUnits(model, c);
        } else if (xml_is(c, "model") && !model_read) {
            model_read = true;
            ParseXmileModel(model, c);
        } else if (xml_is(c, "dimensions")) {
            ParseXmileDimensions(model, c);
        } else if (xml_is(c, "style")) {
            ParseXmileRootStyle(model, c);
        } else if (xml_is(c, "equation_prefs")) {
            ParseXmileEquationPrefs(model, c);
        } else if (xml_is(c, "behavior")) {
            xmile_note(msg_xmile_behavior_skipped);
        } else if (xml_is(c, "macro")) {
            ParseXmileMacro(model, c);
        } else {
            xmile_note(msg_xmile_top_element_skipped, xml_name(c));
        }
    }
    warn_of_dropped_modules(model);
    return 1;
}

int WriteConvertedModelFile(CXMILEPelgorModel *model, const char *converted_path)
{
    char *temp_path = nullptr;
    FILE *out = temp_file_open(converted_path, &temp_path);
    if (!out) {
        int error = errno;
        report(0, msg_box_error, GetResourceString(msg_cannot_create_file), converted_path, system_reason(error));
        return 0;
    }
    std::string temp = temp_path;
    WriteConvertedModelText(model);
    const std::string &text = model->output_text;
    errno = 0;
    bool written = fwrite(text.data(), 1, text.size(), out) == text.size();
    written = fflush(out) == 0 && written;
    written = fclose(out) == 0 && written;
    int error = errno;  // of the call that failed
    // the old converted file may hold the user's edits: it keeps a backup copy
    if (!written || !make_backup_copy(converted_path, nullptr)) {
        // make_backup_copy reports its own failure
        if (!written)
            report(0, msg_box_error, GetResourceString(msg_cannot_write_file), converted_path, system_reason(error));
        temp_file_discard(temp.c_str());
        return 0;
    }
    // the rename keeps the file's mode and removes the temporary when it fails
    if (!temp_file_replace(temp.c_str(), converted_path)) {
        error = errno;
        report(0, msg_box_error, GetResourceString(msg_cannot_write_file), converted_path, system_reason(error));
        return 0;
    }
    return 1;
}

char *import_xmile_model(const char *path)
{
    if (!path) return nullptr;
    // every message of the import shows, at whatever level the caller reads the model; the
    // level before comes back on every path out
    quiet_level_scope quiet(0);
    CXMILEPelgorModel model;
    if (!ParseXmileFile(&model, path)) return nullptr;
    if (!xmile_check_convertible(&model)) return nullptr;
    std::string converted = change_extension(path, extension_none, 1);
    converted += "_converted.mdl";
    if (!WriteConvertedModelFile(&model, converted.c_str())) return nullptr;
    report(0, msg_info, GetResourceString(msg_xmile_converted), converted.c_str());
    return scratch_strdup(converted.c_str());
}
