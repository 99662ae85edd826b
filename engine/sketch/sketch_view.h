// Sketch views and their object records: the fields of the 136-byte view record, the node
// and arrow records kept in a view's pool, and the few operations that the model files
// need on them (making a view, adding objects, closing up the numbering, freeing).
//
// View record (overlay of tag_sketch_view, byte offsets):
//   0    u32 *objects       table of pool word offsets, one per object number (0 unused)
//   8    pool               handle block holding the records; its first record is empty
//   16   i32 colours[4]     view colours 1 to 4 (-1 none, -2 automatic)
//   32   yfont font         the view font (40 bytes)
//   72   u16 object_count   74 u16 capacity of the table
//   76   i32 background     80 char name[50]
//   130  u8 view_flags      bit 0: the view's picture objects hold their data
//   131  u8 option          133 u8 table_flags (sketch_view_object_offsets)
//   134  i16 zoom           5 means "fit to the window"
//
// Node object (kinds 10 to 13 and 30 up), pool record:
//   0  u16 size (record bytes, text included)   2 u8 kind
//   4  u64 reference: kind 10 symbol offset; 11 and 12 a number; 13 pool offset of the
//      name text; 30 up a picture data block (sized block, owned)
//   12 i16 x, y (centre)   16 u16 width, height
//   20 u8 shape, flags, option7, extras, i8 label_position, u8 size_byte, option11, option12
//   28 i32 values[6]       52 i32 colour_a, colour_b   60 yfont font
// The record is cut to 52 bytes when extras is 0, to 68 (font without face) when extras
// lacks bit 5, else 100; a text (flags bit 2) follows at that length.
//
// Arrow object (kind 1), pool record:
//   0  u16 size   2 u8 kind   4 u16 from, to   8 u8 route, byte9, name_flag, i8 byte11
//   12 u8 extras   13 u8 n_points   14 u8 byte14, i8 byte15   16 points (i16 x, y each)
//   then, when extras is not 0, i32 colour and the font (12 bytes, or 40 with bit 5),
//   then the name text when name_flag is 1.
#pragma once

#include <cstdint>

#include "engine/model/model_block.h"
#include "engine/model/model_services.h"
#include "engine/runtime/yfont.h"

constexpr int sketch_kind_arrow = 1;
constexpr int sketch_kind_variable = 10;
constexpr int sketch_kind_valve = 11;
constexpr int sketch_kind_comment = 12;
constexpr int sketch_kind_name_only = 13;
constexpr int sketch_kind_bitmap = 30;
constexpr int sketch_kind_metafile = 31;
constexpr int sketch_first_picture_kind = 30;
constexpr int sketch_last_owned_kind = 39;

constexpr uint8_t node_flag_text = 0x04;       // a text line follows the object line
constexpr uint8_t node_flag_reference = 0x08;  // the text names a variable
constexpr uint8_t node_extras_face = 0x20;
constexpr uint8_t node_extras_size = 0x08;
constexpr uint8_t arrow_extras_colour = 0x01;
constexpr uint8_t view_flag_pictures = 0x01;

constexpr int view_name_max = 49;
constexpr int view_initial_capacity = 400;
constexpr int view_max_objects = 60000;
constexpr int arrow_max_points = 20;
constexpr int view_zoom_fit = 5;

#pragma pack(push, 4)
struct tag_view_record {
    uint32_t *objects;
    tag_hblk_head **pool;
    int32_t colours[4];
    yfont font;
    uint16_t object_count;
    uint16_t capacity;
    int32_t background;
    char name[view_name_max + 1];
    uint8_t view_flags;
    uint8_t option;
    uint8_t spare_132;
    uint8_t table_flags;
    int16_t zoom;
};

struct tag_node_object {
    uint16_t size;
    uint8_t kind;
    uint8_t spare_3;
    uint64_t reference;
    int16_t x, y;
    uint16_t width, height;
    uint8_t shape, flags, option7, extras;
    int8_t label_position;  // -1 in files for none
    uint8_t size_byte, option11, option12;
    int32_t values[6];
    int32_t colour_a, colour_b;
    yfont font;
};

struct tag_arrow_object {
    uint16_t size;
    uint8_t kind;
    uint8_t spare_3;
    uint16_t from, to;
    uint8_t route, byte9, name_flag;
    int8_t byte11;
    uint8_t extras, n_points, byte14;
    int8_t byte15;
};
struct tag_arrow_point {
    int16_t x, y;
};
#pragma pack(pop)

static_assert(sizeof(tag_view_record) == sizeof(tag_sketch_view));
static_assert(offsetof(tag_view_record, object_count) == offsetof(tag_sketch_view, object_count));
static_assert(offsetof(tag_view_record, table_flags) == offsetof(tag_sketch_view, table_flags));
static_assert(offsetof(tag_view_record, zoom) == 134);
static_assert(sizeof(tag_node_object) == 100);
static_assert(offsetof(tag_node_object, reference) == sketch_object_data_byte);
static_assert(offsetof(tag_node_object, values) == 28);
static_assert(offsetof(tag_node_object, font) == 60);
static_assert(sizeof(tag_arrow_object) == 16);

constexpr uint32_t node_plain_bytes = 52;
constexpr uint32_t node_short_font_bytes = 68;
constexpr uint32_t node_full_bytes = 100;
constexpr uint32_t arrow_short_font_bytes = 12;

inline tag_view_record *view_record(tag_sketch_view *view) { return reinterpret_cast<tag_view_record *>(view); }

// The record length of a node object with these extras (the text goes behind it).
uint32_t node_record_bytes(uint8_t extras);

struct tag_engine_preferences;

// The look a new view takes, which its maker hands down from its preferences
// (view_look_of): on the toolkit road none of its own, as the toolkit's sketch panel
// applies its own defaults; else the user's view colours and sketch face.
struct tag_view_look {
    bool toolkit = false;
    int32_t colours[4] = {};    // view colours 1 to 4: background, outline, arrow, fill
    int32_t initial_link = 0;   // the colour of links that only feed an initial value
    char face[font_face_bytes] = {};  // the proportional face of the classic sketch font
};
// The look of a new view under these preferences (toolkit_gui, the view_..._colour
// preferences and proportional_face).
tag_view_look view_look_of(const tag_engine_preferences &preferences);

// Appends a new empty view to the model (object pool, table of view_initial_capacity,
// colours and font of look). The view's index, or -1 when out of memory. Earlier view
// addresses are invalid afterwards.
int sketch_view_append(model_hnd model, const tag_view_look &look);
// The view at index, or null.
tag_sketch_view *sketch_view_at(model_hnd model, int index);

// View defaults: on the toolkit road every colour is -1 and the font has no face and the
// colour -1; otherwise the look's colours and the classic font in its face.
void init_view_colors(tag_sketch_view *view, const tag_view_look &look);
void init_view_font(tag_sketch_view *view, const tag_view_look &look);
// The sketch default font of the classic windows, in face (the caller's proportional_face
// preference).
yfont sketch_default_font(const char *face);

// Makes room in the object table for extra objects past the object count: when they do
// not fit, the capacity becomes count + extra + 20. 1, or 0 beyond view_max_objects
// (message 1562); the table is then unchanged.
int grow_object_table(tag_sketch_view *view, int extra);

// Copies a node record (its first node_record_bytes(extras) bytes; text, when not null,
// behind it) into the pool as object number. The pool offset, or 0 when the number is out
// of the table. An earlier object of that number is forgotten (its picture data freed).
uint32_t add_node_object(tag_sketch_view *view, const tag_node_object *record, const char *text, int number);
// Copies an arrow record with its points, colour and font (when extras is not 0) and
// name (when name_flag is 1) into the pool as object number. The pool offset, or 0.
uint32_t add_arrow_object(tag_sketch_view *view, const tag_arrow_object *header, const tag_arrow_point *points,
                          const yfont *font, int32_t colour, const char *name, int number);

// The object of a number: its record (kind byte at 2), or null for a free number or no view. The
// address is valid until the pool next grows.
unsigned char *view_object(tag_sketch_view *view, int number);
inline int view_object_kind(tag_sketch_view *view, int number)
{
    const unsigned char *object = view_object(view, number);
    return object ? object[2] : 0;
}
// The record of object index of a view as the sketch windows address it: null when the
// view is missing, index is below 1 or not below the object count, or the view has no
// table or pool. A deleted object (kind 0) is still returned.
unsigned char *GetSketchObject(tag_sketch_view *view, int index);
// Parts of the records.
const char *node_object_text(const tag_node_object *node);  // null without flags bit 2
const char *node_object_name(tag_sketch_view *view, const tag_node_object *node);  // kind 13
tag_arrow_point *arrow_points(tag_arrow_object *arrow);
int32_t arrow_colour(const tag_arrow_object *arrow);            // -1 without extras
void arrow_font(const tag_arrow_object *arrow, yfont *font);    // zero font without extras
const char *arrow_name(const tag_arrow_object *arrow);          // null without name_flag
// The picture data block of a picture object (kinds 30 up), or null.
void *node_picture_data(const tag_node_object *node);

// Closes up the numbering of a view: free numbers and objects of kind 0 go, arrows whose
// ends are gone go, arrow ends follow the new numbers. With a model, name-only words
// (kind 13) become variable words of the variable they name, or go.
void renumber_view_objects(tag_sketch_view *view, model_hnd model);
// Mode 0: renumber_view_objects. Mode 1: the selected objects (state bit 0) move to the
// front, after the leading deleted and background objects (state bit 1), which keep their
// numbers; the others follow in their order, and arrow ends follow the new numbers.
// 1 when the view was renumbered, 0 when mode 1 found no selection (nothing changes).
int reorder_view_objects(tag_sketch_view *view, int mode, model_hnd model);
// renumber_view_objects with the model for every view of the model.
void resolve_view_names(model_hnd model);
// Frees the picture data, the pool and the table; the view keeps no objects.
void free_view_objects(tag_sketch_view *view);
void set_view_picture_flag(tag_sketch_view *view, int on);

// The stored form of an input/output object's settings text, as a new scratch text: when
// the text holds a comma and starts with the name of a variable of the model, that
// variable's symbol offset in decimal, a comma and the text from the end of the name on
// (so a plain name followed by a comma gives two commas, subscripts stay in the rest);
// otherwise "0," and the whole text. A stored reference follows a later rename.
const char *encode_comment_reference(model_hnd model, const char *text);
// The plain form of a stored text: the variable's current display name followed by the
// text after the first comma; for the number 0 (or a number naming no symbol any more) the
// text after the first comma alone, empty when there is none.
const char *decode_comment_reference(model_hnd model, const char *text);
