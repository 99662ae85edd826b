// The sketch section of a model text file: one block per view, each with its marker,
// version, view and defaults lines and one line per object (two for objects with a text).
// Versions 300 and 364 number objects in the file; version 301 names the two ends of
// every arrow by the upper-case SHA-1 text of the end objects' lines. Older versions (150,
// 160) are read by older_sketch_versions.h.
//
//   "\\\---/// Sketch information - do not modify anything except names"
//   "V300  Do not put anything below this section - it will be ignored"
//   "*View 1"
//   "$bg,0,face|size|styles|colour|c2|c3|c4|c1|96,96,zoom,option"
//   "10,1,Stock,x,y,w,h,shape,flags,opt7,extras,label,size,opt11,opt12[,cA,cB,font],v1..v6"
//   "1,2,from,to,b8,b9,b10,b11,extras,b14,b15,colour,[font],n|(x,y)|...|"
#pragma once

#include <cstdio>
#include <string>

#include "engine/files/picture_objects.h"
#include "engine/files/sketch_reader_state.h"
#include "engine/model/model_block.h"
#include "engine/sketch/sketch_view.h"

constexpr const char *sketch_marker_text = "\\\\\\---/// Sketch information - do not modify anything except names";
constexpr const char *sketch_end_marker_text = "///---\\\\\\";
constexpr int sketch_marker_bytes = 9;

constexpr int sketch_version_150 = 150;
constexpr int sketch_version_160 = 160;
constexpr int sketch_version_plain = 300;
constexpr int sketch_version_digest = 301;
constexpr int sketch_version_x = 364;

// The model's sketch version: 301 when its objects are named by digest, else 300 (also
// for a null model and a version not recorded).
int model_sketch_version(model_hnd model);
void set_model_sketch_version(model_hnd model, int version);

// What the reader takes from its caller: the look of the program's new views, which the
// views read take (view_look_of the caller's preferences), and the screen resolution, in
// dots per inch x and y, that version 150 positions are scaled by (0 or less reads as 96).
// No program knows its screen's yet: the model reader gives none, and only tests give one.
struct tag_sketch_read {
    tag_view_look look;
    int32_t screen_resolution[2] = {};
};

// Reads the views from the current line input, whose current line (text_path.current_line) is a
// section marker, appending them to the model's views. Stops at the end marker, the
// settings marker or the end of the input, which stays the current line; at the settings
// marker its file offset is recorded as the settings section's start. The graph
// definitions behind the end marker are left to the caller. Returns 1, or 0 when an
// unknown version ended the reading (message 1895; the rest of the input was dropped).
// Damaged view headers are reported (message 1896), malformed object lines skipped. Version
// 150 positions are scaled by sketch's screen resolution.
int read_sketch_section(model_hnd model, const tag_sketch_read &sketch);

// The name field of an object line: a quoted name runs to its closing quote (backslash
// escapes), a "[" cuts the name and its bracketed part is passed over. raw receives the
// field as written, name the name. p ends behind the comma; false when no comma ends it.
bool take_name_field(const char *&p, std::string &raw, std::string &name);

// Reads the object lines of one view of version 300, 301 or 364 (the line after the
// defaults line first); scale multiplies positions by 4/3 (a file written at 72 dpi).
// Leaves the first line that is no object line current (*at_end set when the input ended).
// Returns the view's object count (the last number plus 1).
int read_sketch_view(model_hnd model, tag_sketch_view *view, int version, int scale, bool *at_end);

// Appends the object lines of one view to out (version 301 names arrow ends by digest, any
// other version writes the numbered form).
void write_sketch_objects(model_hnd model, const char *path, tag_sketch_view *view, tag_picture_write *pictures,
                          int version, std::string &out);

// Writes every view of the model (marker, version, view, defaults and object lines) to
// file; version 301 writes the digest form, any other the numbered form of version 300,
// 0 the model's own. Picture side files go beside path. 1, or 0 when a write failed.
int write_sketch_section(model_hnd model, const char *path, FILE *file, int version);
