// The toolkit GUI's side of the live mode: its entries of the engine's service tables and
// the main thread's handling of the live worker's message.
#pragma once

struct tag_gui_services;

// Sets the live entries of services (start, re-simulation requests, test inputs, slider
// refresh) and the start entry of the tools' table, which it installs.
void install_live_bridge(tag_gui_services &services);

// The live worker posted its results message: handled on the main thread.
void post_live_results();
