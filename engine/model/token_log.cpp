// Appending to the token log: the byte record of every token the scanner reads, from
// which an equation's stored text is cut, and its marks. The log grows in steps of 512
// bytes.
#include <cstring>

#include "engine/model/model_block.h"
#include "engine/model/parse_state.h"
#include "engine/model/scanner.h"
#include "engine/runtime/gv.h"

// Claims n bytes at the end of the log and returns where they start. Growth is repeated because
// one step may not hold a long text. The buffer address is read only after the loop, so it belongs
// to the grown buffer.
static char *reserve(uint32_t n)
{
    while (parse_state.token_log_length + n > parse_state.buffers.token_log_capacity) grow_token_log();
    char *at = parse_state.buffers.token_log + parse_state.token_log_length;
    parse_state.token_log_length += n;
    return at;
}

void token_log_append_code_slow(int code)
{
    *reserve(1) = static_cast<char>(code);
    parse_state.token_log_solid_end = parse_state.token_log_length;
}

void token_log_append_value_slow(int code, uint32_t value)
{
    char *at = reserve(5);
    at[0] = static_cast<char>(code);
    // The value is stored low byte first whatever the machine's byte order: 0x01020304 becomes 04
    // 03 02 01.
    for (int i = 0; i < 4; i++) at[1 + i] = static_cast<char>(value >> (8 * i));
    parse_state.token_log_solid_end = parse_state.token_log_length;
}

void token_log_append_text(const char *text)
{
    // The closing zero is counted and copied too.
    size_t n = strlen(text) + 1;
    memcpy(reserve(static_cast<uint32_t>(n)), text, n);
    parse_state.token_log_solid_end = parse_state.token_log_length;
}

void token_log_append_solid_run(const char *bytes, uint32_t n)
{
    memcpy(reserve(n), bytes, n);
    parse_state.token_log_solid_end = parse_state.token_log_length;
}

// Leaves token_log_solid_end where it was, so blanks at the end of a part fall outside its text.
void token_log_append_blank_slow(int code)
{
    *reserve(1) = static_cast<char>(code);
}

void token_log_end_part()
{
    // Only the first part ended after a clear fixes the text end; later parts leave it alone.
    if (!parse_state.token_log_text_ended) {
        parse_state.token_log_text_end = parse_state.token_log_solid_end;
        parse_state.token_log_text_ended = 1;
    }
    token_log_mark_units_end();
    token_log_append_code(0);
}

// Resets length and marks only; buffer and capacity stay for reuse.
void token_log_clear()
{
    parse_state.token_log_length = 0;
    parse_state.token_log_units_start = 0;
    parse_state.token_log_solid_end = 0;
    parse_state.token_log_text_end = 0;
    parse_state.token_log_units_end = 0;
    parse_state.token_log_text_ended = 0;
    parse_state.token_log_units_ended = 0;
}
