// Message keys of the sketch's picture export and printing, and of what the sketch draws
// in place of things it cannot show.
#pragma once

constexpr long key_sketch_export_empty = 4095;
constexpr long key_export_png_title = 4096;
constexpr long key_export_svg_title = 4492;
constexpr long key_files_word = 1625;
constexpr long key_sketch_print_title = 3358;
constexpr long key_export_pdf_title = 12405;
constexpr long key_export_svg_item = 12406;
constexpr long key_export_png_item = 12407;
constexpr long key_export_pdf_item = 12408;
constexpr long key_export_read_only = 12409;
constexpr long key_hide_level_frame = 3954;  // followed by the level
constexpr long key_output_placeholder = 5666;  // an output object without its window
