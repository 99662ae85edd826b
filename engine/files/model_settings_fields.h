// What the classic model settings dialog's pages edit besides the time bounds and the
// reference modes, taken from the model as one working copy and written back only where
// it changed: the model's notes and option bits, the unused-variable warning, the password,
// the active-initial tolerances, the date fields, the file aliases, the file-format
// options and the model's settings-file path.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/model/model_block.h"

// A check box of the sketch options page: bit of option byte (0 the model's option bits,
// 1 the second byte), stored inverted when the box says the opposite of the bit. A kept bit
// is one this program reads nowhere: its box, labelled by the message kept_label, shows it
// greyed, and it is written back as the file gave it; 0 for the other boxes.
struct tag_option_box {
    int32_t item;
    int byte;
    uint8_t bit;
    bool inverted;
    int32_t kept_label = 0;
};
extern const tag_option_box sketch_option_boxes[6];
// The information page's box of the notes shown at opening (first byte, bit 0x01).
extern const tag_option_box notes_at_start_box;
bool option_box_checked(const tag_option_box &box, const uint8_t options[2]);
void set_option_box(const tag_option_box &box, bool checked, uint8_t options[2]);

struct tag_settings_fields {
    std::string notes;
    uint8_t options[2] = {0, 0};  // model_options, byte_269
    bool no_unused_warning = false;
    bool has_password = false;
    // a new password typed the same in both fields; empty: the password stays, unless
    // remove_password is set
    std::string new_password;
    bool remove_password = false;
    double tolerance[2] = {0, 0};  // the active-initial numbers, absolute and relative
    // the date fields, kept as read (their controls are hidden)
    std::string date_label, date_format;
    int32_t base_year = 0;
    int base_day = 0, base_month = 0, date_unit = 0;
    std::vector<std::string> aliases;  // "?name=file" lines
    int32_t equation_order = 0, equation_text_mode = 0, view_zoom_form = 0;
    bool separate_working = false, no_view_scroll = false;
    std::string settings_path;  // empty: the model keeps no settings file of its own
};

// The fields as the model holds them; defaults for a model without settings.
tag_settings_fields read_settings_fields(model_hnd model);
// Writes the fields of now that differ from was into the model. true when it changed.
bool write_settings_fields(model_hnd model, const tag_settings_fields &was, const tag_settings_fields &now);

// Replaces the model's units equivalences by a packed list (the page's form: classes of
// names, each ended by an empty name, the list by an empty class); null or empty removes
// them. true when the list changed.
bool store_units_equivalences(model_hnd model, const char *packed);

// The alias line of a name and a value: "?", the name without its own leading "?", "="
// and the value.
std::string alias_line(const std::string &name, const std::string &value);
// Splits an alias line for editing: the part before the first "=" and the rest; a line
// without "=" is all name.
void split_alias_line(const std::string &line, std::string *name, std::string *value);
