// The settings record of each sketch tool kind (what the tool does and the defaults of
// the objects it makes), its option-set line in tool-set files, and the flags word the
// tool's entry carries.
//
// Settings record (56 bytes, little-endian): offset 0 i32 action code; the rest by kind:
//   Variable: 4 i32 -1, 8 i32 -1, 12 yfont (40), 52 u8 1, 53 u8 0, 54 u8 0
//   Arrow:    4..11 u8 1, 1, 0, 0, 0, 1, 0, 1; 12 i32 -1; 16 i32 0
//   Rate:     4..8 u8 22, 1, 2, 1, 1; 12 i32 -1; 16 i32 -1
#pragma once

#include <cstdint>
#include <cstdio>

constexpr int sketch_tool_settings_bytes = 56;

struct tag_sketch_tool_entry {
    uint64_t flags;
    unsigned char settings[sketch_tool_settings_bytes];
};

// The handlers of the sketch tool kinds 17 to 28 (22 and 25 have none): operation 0 fills
// the defaults and, with line given, reads the next line of the current line input as the
// option-set line, then normalises the action code and flags; any other operation writes
// the record's line to file ("empty" kinds a bare line feed). Each returns 56, also
// without a tool (the size question).
int32_t pointer_tool_settings(int op, tag_sketch_tool_entry *tool, FILE *file, char *line);
int32_t variable_tool_settings(int op, tag_sketch_tool_entry *tool, FILE *file, char *line);
int32_t arrow_tool_settings(int op, tag_sketch_tool_entry *tool, FILE *file, char *line);
int32_t rate_tool_settings(int op, tag_sketch_tool_entry *tool, FILE *file, char *line);
int32_t existing_variable_tool_settings(int op, tag_sketch_tool_entry *tool, FILE *file, char *line);
int32_t comment_tool_settings(int op, tag_sketch_tool_entry *tool, FILE *file, char *line);
int32_t io_object_tool_settings(int op, tag_sketch_tool_entry *tool, FILE *file, char *line);
int32_t reference_mode_tool_settings(int op, tag_sketch_tool_entry *tool, FILE *file, char *line);
int32_t delete_tool_settings(int op, tag_sketch_tool_entry *tool, FILE *file, char *line);
int32_t equations_tool_settings(int op, tag_sketch_tool_entry *tool, FILE *file, char *line);

// The handler of a palette tool kind (17 to 28), or null for 22, 25 and other kinds.
using sketch_tool_handler = int32_t (*)(int op, tag_sketch_tool_entry *tool, FILE *file, char *line);
sketch_tool_handler sketch_tool_settings_handler(int kind);

// The action code of a settings record.
int32_t sketch_tool_action(const tag_sketch_tool_entry *tool);
