// Stand-in of the custom graphs page: it shows nothing.
#include "engine/classic/custom_graph_page.h"

int64_t custom_graph_page_proc(winemu::PelgorHandle, uint32_t, uint64_t, int64_t) { return 0; }
