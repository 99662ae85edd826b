// The controls of the classic model settings pages that edit tag_settings_fields: each
// page's fields shown in its controls, taken back on leaving it (false keeps the page),
// and its own commands. The dialog (model_settings_dialog) chooses the page.
#pragma once

#include <cstdint>
#include <string>

#include "engine/files/model_settings_fields.h"
#include "gui/winemu/handles.h"

// The time page's tolerances and its hidden date fields.
void show_time_extras(winemu::PelgorHandle page, const tag_settings_fields &f);
bool take_time_extras(winemu::PelgorHandle page, tag_settings_fields *f);

// The information page. notes_locked disables the notes; passwords_allowed enables the two
// password fields, which show "****" while the model has a password.
void show_info_fields(winemu::PelgorHandle page, const tag_settings_fields &f, bool notes_locked,
                      bool passwords_allowed);
// A changed password must be typed the same in both fields (else the refusal is told and
// the page stays); it is then the new password, and two emptied fields remove it.
bool take_info_fields(winemu::PelgorHandle page, bool password_changed, tag_settings_fields *f);

void show_sketch_fields(winemu::PelgorHandle page, const tag_settings_fields &f);
void take_sketch_fields(winemu::PelgorHandle page, tag_settings_fields *f);

void show_alias_fields(winemu::PelgorHandle page, const tag_settings_fields &f);
// A name and value left in the fields are added first.
void take_alias_fields(winemu::PelgorHandle page, tag_settings_fields *f);
// Add, delete, browse (a path inside model_folder is given relative to it) and edit; true
// when item was one of the page's.
bool alias_command(winemu::PelgorHandle page, int32_t item, uint32_t notification, const std::string &model_folder);

void show_file_fields(winemu::PelgorHandle page, const tag_settings_fields &f);
void take_file_fields(winemu::PelgorHandle page, tag_settings_fields *f);
bool file_command(winemu::PelgorHandle page, int32_t item);
