// The engine's text-window entries of its GUI service table: engine text reaches text
// windows on the main thread; a worker's call waits there through the synchronisation slot.
#pragma once

struct tag_gui_services;

// Fills the text-window entries of table.
void install_text_window_services(tag_gui_services &table);
