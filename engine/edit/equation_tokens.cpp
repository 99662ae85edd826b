// The token reader over one equation text: pushes the text as the only line input, runs
// the scanner in its editor mode without a model to enter names into, and places each
// token in the text by its characters.
#include "engine/edit/equation_tokens.h"

#include <cstring>
#include <strings.h>

#include "engine/model/node_codes.h"
#include "engine/model/parse_state.h"
#include "engine/model/scanner.h"
#include "engine/runtime/text_path.h"
#include "engine/runtime/line_input.h"

// The parse's model and the fields of the thread's parse record the scanner may change, as
// they were before the reader began.
struct equation_token_reader::saved_state {
    tag_hblk_head **parse_model = parse_state.model;
    int32_t scan_mode = parse_state.scan_mode;
    uint8_t units_mode = parse_state.units_mode;
    uint8_t tab_state = parse_state.tab_state;
    uint8_t name_lookup_mode = parse_state.name_lookup_mode;
    int32_t in_macro = parse_state.in_macro;
    int32_t bracket_state = parse_state.bracket_state;
    int32_t syntax_error_code = parse_state.syntax_error_code;
    int32_t reported_error_code = parse_state.reported_error_code;
    uint32_t token_log_length = parse_state.token_log_length;
    uint32_t token_log_units_start = parse_state.token_log_units_start;
    uint32_t token_log_solid_end = parse_state.token_log_solid_end;
    uint32_t token_log_text_end = parse_state.token_log_text_end;
    uint8_t token_log_text_ended = parse_state.token_log_text_ended;
    uint64_t token_value = parse_state.token_value.bits;
};

namespace {

bool is_white(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The scanner would open the file an #INCLUDE names: reading an equation must not.
bool names_a_file(const std::string &text)
{
    for (size_t at = text.find('#'); at != std::string::npos; at = text.find('#', at + 1))
        if (strncasecmp(text.c_str() + at + 1, "INCLUDE", 7) == 0) return true;
    return false;
}

}  // namespace

equation_token_reader::equation_token_reader(const char *text) : text_(text ? text : ""), saved_(new saved_state)
{
    // Reading past the end of the text pops its input; an input below it would then be
    // read on as if it were this text.
    if (text_path.input_kind != 0 || names_a_file(text_)) return;
    parse_state.model = nullptr;  // names are classified, never entered
    parse_state.scan_mode = 5;
    parse_state.units_mode = 0;
    parse_state.tab_state = 0;
    parse_state.name_lookup_mode = 0;
    parse_state.in_macro = 0;
    parse_state.bracket_state = 0;
    // the input keeps the address of the line pointer, not a copy of it
    line_ = text_.data();
    if (!push_line_input_lines(&line_, 1, 1)) return;
    // a new input has no current line yet: the scanner reads the text as its first line
    text_path.line_buffer[0] = 0;
    text_path.cursor = text_path.current_line = text_path.line_buffer;
    reset_scanner(0);
    open_ = true;
}

equation_token_reader::~equation_token_reader()
{
    if (open_) {
        reset_scanner(0);
        if (text_path.input_kind == -1) pop_line_input();
    }
    parse_state.model = saved_->parse_model;
    parse_state.scan_mode = saved_->scan_mode;
    parse_state.units_mode = saved_->units_mode;
    parse_state.tab_state = saved_->tab_state;
    parse_state.name_lookup_mode = saved_->name_lookup_mode;
    parse_state.in_macro = saved_->in_macro;
    parse_state.bracket_state = saved_->bracket_state;
    parse_state.syntax_error_code = saved_->syntax_error_code;
    parse_state.reported_error_code = saved_->reported_error_code;
    parse_state.token_log_length = saved_->token_log_length;
    parse_state.token_log_units_start = saved_->token_log_units_start;
    parse_state.token_log_solid_end = saved_->token_log_solid_end;
    parse_state.token_log_text_end = saved_->token_log_text_end;
    parse_state.token_log_text_ended = saved_->token_log_text_ended;
    parse_state.token_value.bits = saved_->token_value;
    delete saved_;
}

tag_equation_token equation_token_reader::next()
{
    tag_equation_token token;
    // a text that cannot be read ends before its first character, so callers keep it whole
    token.start = token.end = open_ ? text_.size() : 0;
    if (!open_ || ended_) return token;
    int code = scan_token();
    if (code == 0) {
        ended_ = true;
        at_ = text_.size();
        return token;
    }
    token.code = code;
    // The scanner passes over white space only; the token's characters follow it.
    const char *chars = scan_token_chars();
    size_t n = strlen(chars);
    size_t start = at_;
    while (start < text_.size() && is_white(text_[start])) start++;
    if (start + n > text_.size() || text_.compare(start, n, chars) != 0) {
        // not where expected (a character the scanner dropped): search on from there
        size_t found = n ? text_.find(chars, at_) : std::string::npos;
        start = found != std::string::npos ? found : start;
    }
    token.start = start < text_.size() ? start : text_.size();
    token.end = token.start + n <= text_.size() ? token.start + n : text_.size();
    at_ = token.end;
    token.chars = code == COMMENT ? std::string(line_input_token()) : std::string(chars);
    return token;
}
