// The state of one parse: what the scanner, the parser and the parsing driver keep between
// tokens and items. Each thread parses with its own record, as it scans with its own
// (scanner_state.h) and reads its own text path (text_path.h); constant-initialised, so
// reaching it costs no call. The parse names its model (bind_parse_model); the group new
// equations join is the session's (engine/runtime/session_record.h), not one parse's.
#pragma once

#include <cstdint>

struct BlockPool;
struct tag_expr_node;
struct tag_hblk_head;

// The buffers a thread's parses reuse. Each thread frees its own when it ends, the main
// thread at the engine's end (release_parse_buffers).
struct tag_parse_buffers {
    // the tokens of the equation being parsed, token_log_capacity bytes
    char *token_log;
    uint32_t token_log_capacity;
    struct BlockPool *parse_pool;  // 24-byte parse nodes of the equation being parsed
    void *parse_root_node;         // in parse_pool
    void *last_parse_node;
    // nodes taken from parse_pool in one piece and handed out one by one (new_parse_node)
    char *node_piece;
    char *node_piece_end;
    // nodes handed out since the pool was last emptied, its root included: no tree of the
    // item can nest deeper than that, which spares most equations the store's depth walk
    uint32_t nodes_made;
    void *macro_buffer;            // reusable record a definition is built in (macro_record meanwhile)
    uint32_t *input_list;          // A FUNCTION OF: the variable, then its inputs; 0-terminated
};

// The parse error code of a new name refused while an equation is edited or checked: the
// name is no variable of the model, which is what the text's failure is about (the grammar
// would only say what it expected in the name's place).
constexpr int parse_code_unknown_name = 1063;
// An element range of more names than the model has room for (add_numbered_names).
constexpr int parse_code_range_too_large = 1064;

struct tag_parse_state {
    // The model the parse enters names into and stores equations in; null while names are
    // only classified (the equation editor's token reader).
    tag_hblk_head **model;

    // --- scanner ---
    int32_t scan_mode;             // 0 equations, 1 no macro keywords, 2-4 lines matter, 5 comment tokens
    uint8_t units_mode;            // set while the units field of an equation is scanned
    uint8_t tab_state;             // 1 after TABBED ARRAY, 3 after a number, 2 after a line end
    uint8_t name_lookup_mode;      // 0 names are entered; 1 or 2 names are only looked up
    int32_t bracket_state;         // 2 while a name stands inside subscript brackets
    uint8_t lookup_body_next;      // a lookup's "(" was read last: its range and points may follow (scan_lookup_body)
    int32_t in_macro;              // between :MACRO: and :END OF MACRO:
    uint32_t *allowed_names;       // zero-terminated symbols that lookup mode takes as NAME
    int32_t syntax_error_code;     // parse error code (1000-1064) of the failing parse
    int32_t reported_error_code;   // parse error code returned when a message was counted
    char refused_name[128];        // the last new name refused while an equation was edited (code 1063)
    uint8_t name_refused;          // the item being parsed met a refused name
    bool element_range_too_large;  // the element range refused last had too many names
    union {
        uint64_t bits;
        uint32_t symbol;           // NAME, function and macro tokens: a symbol or entry index
        float number;              // NUMBER
        char *text;                // LITERAL: a copy in scratch memory
    } token_value;                 // the semantic value of the token scanned last
    // The token log's marks. Whatever empties the log clears them all (token_log_clear), and
    // whatever puts the log back to an earlier length puts them all back.
    uint32_t token_log_length;     // bytes of the token log in use
    uint32_t token_log_units_start;
    uint32_t token_log_solid_end;  // bytes through the last token logged that is no blank
    // Where the text of the log's first part ends, and the units text from units_start,
    // without the blanks after them: the solid end when the part ended
    // (token_log_end_part), or for the units at their range's "[" if one comes first
    // (token_log_mark_units_end), so that storing a text need not walk the log for its
    // end. Each valid once its flag is set.
    uint32_t token_log_text_end;
    uint32_t token_log_units_end;
    uint8_t token_log_text_ended;
    uint8_t token_log_units_ended;

    // --- macros --- symbol numbers are entry indexes of macro_record meanwhile; a writer
    // sets both around the macro it writes
    uint8_t macro_expanding;
    void *macro_record;

    // --- parsing driver and equation store (the current symbol: text_path.docprint_line_tag) ---
    int32_t equation_line;         // input line at which the current item began
    uint8_t extra_equations_mode;  // 1 after A FUNCTION OF: further equations kept as text
    uint16_t data_flags;           // data modes of the current data equation (0x0400, 0x0800, 0x4000)
    struct tag_expr_node *node_cursor;  // next node of the equation record being filled
    char *literal_cursor;          // next literal text of that record
    uint8_t subscript_change;      // 2 when a subscript range was defined or made
    // While a section of equations is parsed, the new names of this model's ordered symbol
    // list stay unsorted from index sort_deferred_from on; sorted once when the parse ends
    // (symbol_sort_defer, symbol_sort_settle). Depth counts nested parses of the model.
    tag_hblk_head **sort_deferred_model;
    int32_t sort_deferred_from;
    int32_t sort_deferred_depth;

    tag_parse_buffers buffers;
};
// The initial-exec model: the parser's hot loop reaches a field with one thread-relative
// access and keeps no registers free for a call, as the default model of position-
// independent code would.
[[gnu::tls_model("initial-exec")]] extern thread_local constinit tag_parse_state parse_state;

// Starts a parse of model on this thread: names go into model. The session's current model
// stays as it was: parsing a model does not make it the one the windows show.
void bind_parse_model(tag_hblk_head **model);

// Frees this thread's parse buffers (the token log, the node pool, the macro buffer, the
// input list); the next parse makes them again.
void release_parse_buffers();
// Called where a buffer is first made: the thread frees its buffers when it ends.
void hold_parse_buffers();
