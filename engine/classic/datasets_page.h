// The datasets page of the control panel (stand-in until its own branch lands: an empty page).
#pragma once

#include <cstdint>

#include "winemu/handles.h"

constexpr int32_t datasets_page_template = 158;

int64_t datasets_page_proc(winemu::PelgorHandle page, uint32_t message, uint64_t wparam, int64_t lparam);
