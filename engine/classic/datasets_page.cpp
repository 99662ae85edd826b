// Stand-in of the datasets page: it shows nothing.
#include "engine/classic/datasets_page.h"

int64_t datasets_page_proc(winemu::PelgorHandle, uint32_t, uint64_t, int64_t) { return 0; }
