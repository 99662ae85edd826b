// The resource source of the language file: dialog templates, menus, bitmaps, icons and
// cursors written as text, compiled into the binary records the window layer reads.
//
// Lines (blank lines and comments, '#' and a blank, are skipped; TEXT is a message number
// or msg_ name of the text table, at most 65535 in dialogs; FLAGS is flag names and 0x
// numbers joined by '|'):
//   dialog NUMBER X Y WIDTH HEIGHT caption=TEXT style=FLAGS
//       CLASS ID X Y WIDTH HEIGHT [text=TEXT] [style=FLAGS]     (dialog units)
//   end
//   menu NUMBER
//       item TEXT ID [flags=FLAGS] | separator | popup TEXT [flags=FLAGS] ... end
//   end
//   bitmap NUMBER | icon NUMBER
//       colour C RRGGBB | colour C none  (icons only: transparent)
//       ROW of colour characters, top row first, every row the same width
//   end
//   cursor NUMBER hot X Y
//       32 ROWs of 32 characters: '#' black, 'o' white, '.' transparent, '~' inverted
//   end
//
// Records (data behind the 12-byte record header; little-endian):
//   dialog (type 9): u32 style, i16 x y w h, u16 caption, i16 count, 20-byte controls
//     (u32 style, i32 id, i16 x y w h, u16 text, i8 class code, one spare byte)
//   menu (type 6): 20 zero bytes, then 12-byte entries u32 text, u32 id, u32 flags; the
//     first entry stands for the menu and a pop-up entry for its sub-menu, their id
//     being the number of entries directly inside, entries following depth first
//   bitmap (type 10): 40-byte bitmap header, 24 bits per pixel, rows bottom first
//   icon (type 1) and cursor (type 8): a group directory of one entry, its image a
//     bitmap with the 1-bit mask behind the colour rows (icons 24 bits, cursors 1 bit)
#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

struct tag_resource {
    uint32_t type;
    std::vector<unsigned char> data;
    int line;
};

constexpr uint32_t resource_type_icon = 1;
constexpr uint32_t resource_type_menu = 6;
constexpr uint32_t resource_type_cursor = 8;
constexpr uint32_t resource_type_dialog = 9;
constexpr uint32_t resource_type_bitmap = 10;

// Reads the resource source file; names maps msg_ names to their numbers and numbers
// holds every number of the text table (a text must exist). Resources by number. false
// after the first error, reported on stderr with file and line.
bool read_resource_source(FILE *f, const char *file_name, const std::map<std::string, long> &names,
                          const std::map<long, bool> &numbers, std::map<long, tag_resource> &resources);
