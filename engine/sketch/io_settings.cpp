// Plain forms of the settings texts of input/output objects.
#include "engine/sketch/io_settings.h"

#include <cstdio>
#include <vector>

#include "engine/runtime/utf8_text.h"
#include "engine/sketch/sketch_view.h"

// Joins and splits the comma-separated settings texts of sliders, tool outputs and custom graphs.
// Both readers first turn the stored text into its plain form with decode_comment_reference and
// then let io_settings_split part the name from the rest; the text builders only join plain parts
// and do not encode them.
const char special_time_name[] = "SPECIAL TIME";

bool io_settings_split(const std::string &plain, std::string *name, std::string *rest)
{
    rest->clear();
    // The scanner takes a writable, zero-terminated buffer, so it runs on a copy; its cursor
    // points into that copy and serves below only as an offset into plain.
    std::vector<char> copy(plain.begin(), plain.end());
    copy.push_back(0);
    tag_var_ref ref{};
    if (!scan_var_name(copy.data(), &ref, 1, 0) || !ref.cursor) {
        // no reference starts the text: everything up to the first comma is the name
        size_t comma = plain.find(',');
        *name = plain.substr(0, comma);
        if (comma == std::string::npos) return false;
        *rest = plain.substr(comma + 1);
        return true;
    }
    size_t end = static_cast<size_t>(ref.cursor - copy.data());
    *name = plain.substr(0, end);
    while (!name->empty() && name->back() == ' ') name->pop_back();
    if (end >= plain.size()) return false;
    *rest = plain.substr(end + 1);
    return true;
}

tag_slider_settings slider_settings_read(model_hnd model, const char *stored)
{
    tag_slider_settings s;
    if (!stored) return s;
    s.has_text = true;
    std::string plain = decode_comment_reference(model, stored), rest;
    // Without a rest the range keeps its defaults. A rest of "0,50" sets minimum 0 and maximum 50,
    // and step stays 1.
    if (io_settings_split(plain, &s.name, &rest)) sscanf(rest.c_str(), "%g,%g,%g", &s.minimum, &s.maximum, &s.step);
    return s;
}

std::string slider_settings_text(const std::string &name, const std::string &minimum, const std::string &maximum,
                                 const std::string &step)
{
    return name + "," + minimum + "," + maximum + "," + step;
}

std::string tool_output_text(const std::string &variable, const std::string &tool) { return variable + "," + tool; }

void tool_output_read(model_hnd model, const char *stored, std::string *variable, std::string *tool)
{
    variable->clear();
    tool->clear();
    if (!stored) return;
    // The result can be ignored: with no comma, tool is simply left empty.
    io_settings_split(decode_comment_reference(model, stored), variable, tool);
}

std::string custom_graph_text(const std::string &definition) { return "0," + definition; }
