// The settings texts of input/output objects in their plain form (what the pages show and
// type): a slider's variable and range, a tool output's variable and tool, a custom
// graph's definition name. The stored form goes through encode_comment_reference.
#pragma once

#include <string>

#include "engine/model/model_block.h"

// The pseudo-name of a slider over the model's time span; no model variable, so it is
// stored literally.
extern const char special_time_name[];

// Splits a plain settings text into the variable reference in front (subscripts
// included, trailing blanks dropped) and what follows the comma behind it. False when no
// rest follows (rest is then empty).
bool io_settings_split(const std::string &plain, std::string *name, std::string *rest);

struct tag_slider_settings {
    std::string name;
    float minimum = 0, maximum = 100, step = 1;
    bool has_text = false;
};
// Reads a slider's stored text (null: none): the name and the three numbers; numbers that
// do not read keep 0, 100 and 1, and reading stops at the first that does not.
tag_slider_settings slider_settings_read(model_hnd model, const char *stored);
// The plain slider text: name, minimum, maximum and step as typed, comma-separated.
std::string slider_settings_text(const std::string &name, const std::string &minimum, const std::string &maximum,
                                 const std::string &step);

// A tool output's plain text and its parts read back from the stored form.
std::string tool_output_text(const std::string &variable, const std::string &tool);
void tool_output_read(model_hnd model, const char *stored, std::string *variable, std::string *tool);
// The custom graph definition a stored text names ("0," and the name).
std::string custom_graph_text(const std::string &definition);
