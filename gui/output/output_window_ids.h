// Command ids of the output windows: the keep and close items every output window binds,
// its window menu, and the menus of the graph window.
#pragma once

enum {
    id_graph_save_picture = 6406,
    id_output_keep_open = 6407,
    id_graph_print = 6408,
    id_graph_print_preview = 6409,
    id_graph_page_setup = 6410,
    id_output_close = 6411,
    id_graph_copy = 6412,
    id_graph_zoom_in = 6414,
    id_graph_zoom_out = 6415,
    id_graph_reset_scaling = 6416,
    id_graph_invert_rows = 6417,
    id_graph_cumulative = 6418,
    id_graph_difference = 6419,
    id_graph_stacked = 6420,
    id_graph_log_axes = 6421,
    id_graph_legend = 6422,
    id_graph_filled = 6423,
    id_graph_markers = 6424,
    id_graph_black_text = 6425,
    id_graph_patterns = 6426,
    id_graph_labels_between = 6427,
    id_graph_autozero = 6431,
    id_graph_mouseover = 6432,
    id_output_show_all = 6433,
    id_output_close_all = 6434,
    // the window menu's entries, newest window (or strip group) first
    id_output_window_first = 6578,
    id_output_window_last = 6677,
};

// The table window's own commands (save, print, preview, page set-up, close and copy share
// the numbers of the graph window's).
enum {
    id_table_save = 6406,
    id_table_print = 6408,
    id_table_print_preview = 6409,
    id_table_page_setup = 6410,
    id_table_copy = 6412,
    id_table_select_all = 6413,
    id_table_font_larger = 6429,
    id_table_font_smaller = 6430,
};
