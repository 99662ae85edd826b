// The model's live-mode and display options the sketch reads (set on the model settings'
// live and sketch pages).
#pragma once

#include <cstdint>

// model_options: a live slider re-simulates when it is let go, not while it moves.
constexpr uint8_t model_option_live_at_release = 0x10;
// the display options byte (byte_269): in live mode the behaviour graphs write the values
// at their top and bottom; constants get behaviour graphs too.
constexpr uint8_t display_option_live_values = 0x02;
constexpr uint8_t display_option_live_constants = 0x04;
// the display options byte: a frame with the hide level around a view shown at a hide
// level; units and subscript ranges after the names of variable words.
constexpr uint8_t display_option_hide_level_frame = 0x10;
constexpr uint8_t display_option_units_after_names = 0x20;
constexpr uint8_t display_option_ranges_after_names = 0x40;
