// The custom graphs page of the control panel (stand-in until its own branch lands: an
// empty page).
#pragma once

#include <cstdint>

#include "winemu/handles.h"

constexpr int32_t custom_graph_page_template = 172;

int64_t custom_graph_page_proc(winemu::PelgorHandle page, uint32_t message, uint64_t wparam, int64_t lparam);
