// The record of a classic output destination: the common part every output kind begins
// with (text windows, tables, graphs, model windows) and its paint lock, which keeps a
// worker that writes into the record apart from the painting of its window.
//
// Life: new_output_record makes it busy; the producer writes under the lock; the window's
// close releases it with unlock (busy cleared under the lock) and frees it. While busy is
// clear the lock is refused to painting, writing and closing unless forced.
#pragma once

#include <pthread.h>

#include <cstddef>
#include <cstdint>

#include "engine/runtime/hblk.h"

struct classic_window_rec {
    classic_window_rec *self;
    tag_hblk_head **store;         // owned; empty at first
    int32_t horizontal_extent;
    int32_t page_lines;
    int32_t close_kind;            // 0 freed when its window closes; 1 to 4 the close dispatcher
    int (*print_page)(classic_window_rec *record);
    // Frees the kind's part and the record once no window holds it; null: the common part
    // only (free_output_record).
    void (*free_record)(classic_window_rec *record);
    unsigned char drawing_state[32];
    void *draw_context;            // the pooled context while one is held
    void *window;
    void *previous_embedded_parent;
    pthread_mutex_t lock;          // recursive; made on first use
    uint8_t stay;
    uint8_t kind;                  // '+' model window, ',' table window, 0 text window
    uint8_t scroll_unit;
    uint8_t lock_made;
    uint8_t paint_count;
    uint8_t busy;
    uint8_t printing;
    uint8_t hatch;
};

constexpr uint8_t output_kind_model_window = '+';
constexpr uint8_t output_kind_table = ',';
constexpr uint8_t output_kind_text = 0;

// A zeroed record of the common part and extra bytes of its kind's part, busy, with an
// empty store. Running out of memory is fatal in the allocator.
classic_window_rec *new_output_record(size_t extra, uint8_t kind);
// The kind's part behind the common part.
inline void *output_record_extra(classic_window_rec *record) { return record + 1; }

// Takes the record's paint lock within ms milliseconds: 1 when locked. With busy clear
// and force 0 nothing is taken and the result is 0.
int lock_window_paint(classic_window_rec *record, int ms, int force);
void unlock_window_paint(classic_window_rec *record);

// A finished producer hands the record back (unlock 0: busy stays, the window stays open);
// a closing window releases it with unlock: busy is cleared under the lock, or anyway
// when the lock cannot be had within 10 s. 1.
int release_output_record(classic_window_rec *record, int unlock);

// Frees the store, the lock and the record. Null is allowed.
void free_output_record(classic_window_rec *record);
