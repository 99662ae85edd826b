// Picture side files: naming and writing them while a view is written, loading them back
// while a view is read.
#include "engine/files/picture_objects.h"

#include <fcntl.h>

#include <cstdio>
#include <cstring>

#include "engine/runtime/file_table.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/memory.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/paths.h"
#include "engine/runtime/report.h"

namespace {

constexpr uint16_t bitmap_magic = 19778;  // "BM"
constexpr int bitmap_header_bytes = 14;
constexpr uint32_t block_length_bytes = 4;

bool is_bitmap_kind(int kind) { return kind == sketch_kind_bitmap; }
bool is_metafile_kind(int kind) { return kind == sketch_kind_metafile || kind == sketch_kind_metafile + 1; }

// The model file's name without folder and extension, or "yskt".
std::string base_name(const char *model_path)
{
    if (!model_path || !*model_path) return "yskt";
    std::string name = path_basename(model_path);
    size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    return name.empty() ? "yskt" : name;
}

std::string side_file_path(const char *model_path, const std::string &name)
{
    if (!model_path || !*model_path) return name;
    std::string full = expand_path(nullptr, model_path);
    size_t slash = full.rfind('/');
    return slash == std::string::npos ? name : full.substr(0, slash + 1) + name;
}

bool write_side_file(const std::string &path, const void *data, uint32_t bytes)
{
    int file = file_create(path.c_str(), 0, 0);
    if (file < 0) return false;
    bool ok = file_write(file, data, bytes) == static_cast<int64_t>(bytes);
    return file_close_handle(file) && ok;
}

void *load_metafile(int file)
{
    uint32_t length = 0;
    if (file_read(file, &length, 4) != 4) return nullptr;
    if (length <= block_length_bytes || length > picture_max_metafile_bytes) {
        report(0, msg_error, "%s", GetResourceString(msg_length_out_of_range));
        return nullptr;
    }
    auto *block = static_cast<unsigned char *>(sized_alloc(length));
    if (!block) return nullptr;
    memcpy(block, &length, 4);
    if (file_read(file, block + 4, length - 4) != static_cast<int64_t>(length - 4)) {
        sized_free(block);
        return nullptr;
    }
    return block;
}

void *load_bitmap(int file)
{
    unsigned char header[bitmap_header_bytes];
    if (file_read(file, header, bitmap_header_bytes) != bitmap_header_bytes) return nullptr;
    uint16_t magic;
    uint32_t file_size;
    memcpy(&magic, header, 2);
    memcpy(&file_size, header + 2, 4);
    // the block records its own length in 32 bits, so the bitmap must leave room for it
    if (magic != bitmap_magic || file_size < bitmap_header_bytes || file_size > picture_max_metafile_bytes)
        return nullptr;
    uint32_t length = file_size + block_length_bytes;
    auto *block = static_cast<unsigned char *>(sized_alloc(length));
    if (!block) return nullptr;
    memcpy(block, &length, 4);
    memcpy(block + 4, header, bitmap_header_bytes);
    int64_t rest = file_size - bitmap_header_bytes;
    if (rest > 0 && file_read(file, block + 4 + bitmap_header_bytes, rest) != rest) {
        sized_free(block);
        return nullptr;
    }
    return block;
}

}  // namespace

std::string picture_file_name(const char *model_path, int kind, int counter)
{
    char digits[16];
    snprintf(digits, sizeof digits, "%4.4d", counter);
    return base_name(model_path) + digits + (is_bitmap_kind(kind) ? ".bmp" : ".met");
}

void write_picture_object(const char *model_path, tag_sketch_view *view, const tag_node_object *node,
                          tag_picture_write *state, int digest_pass, std::string &line)
{
    std::string name = picture_file_name(model_path, node->kind, state->counter);
    line += name;
    line += ',';
    state->counter++;
    if (digest_pass) return;
    const auto *data = static_cast<const unsigned char *>(node_picture_data(node));
    if (!(view_record(view)->view_flags & view_flag_pictures) || !data) {
        if (!state->inconsistency_reported)
            report(0, msg_box_internal, "BM3114%s", GetResourceString(msg_internal_inconsistency));
        state->inconsistency_reported = 1;
        return;
    }
    uint32_t length;
    memcpy(&length, data, 4);
    bool ok = length >= block_length_bytes &&
              (is_metafile_kind(node->kind) ? write_side_file(side_file_path(model_path, name), data, length)
                                            : write_side_file(side_file_path(model_path, name), data + 4, length - 4));
    if (!ok) report(0, msg_box_error, GetResourceString(msg_cannot_create_picture), name.c_str());
}

void *load_picture_file(const char *name, int kind)
{
    if (!name || !*name) return nullptr;
    int file = file_open(name, O_RDONLY);
    if (file < 0) return nullptr;
    void *block = is_metafile_kind(kind) ? load_metafile(file) : load_bitmap(file);
    file_close_handle(file);
    return block;
}
