// Reading an equation text as tokens of the equation language without touching any model:
// the engine's scanner runs in its editor mode (line breaks do not end the equation,
// comments are tokens) with no current model, so no name is entered into a symbol table
// and no model byte changes. Each token comes with its place in the text.
#pragma once

#include <cstddef>
#include <string>

struct tag_equation_token {
    int code = 0;        // a node_code token; 0 at the end of the text
    size_t start = 0;    // byte offsets in the text: [start, end)
    size_t end = 0;
    std::string chars;   // the characters as typed; for a comment the first few inside it
};

// One text read once, start to end. While a reader lives it owns the scanner and the line
// input: make no other scanner call meanwhile. Everything the scanner changes in GV (its
// modes, the token log length, the current model, the error codes) is put back when the
// reader ends.
class equation_token_reader {
public:
    explicit equation_token_reader(const char *text);
    ~equation_token_reader();
    equation_token_reader(const equation_token_reader &) = delete;
    equation_token_reader &operator=(const equation_token_reader &) = delete;

    // False when the text could not be made the line input (another input is being read)
    // or holds an #INCLUDE, which the scanner would follow into a file; next() then gives
    // the end at once.
    bool ok() const { return open_; }
    // The next token; after the end, the end again.
    tag_equation_token next();
    const std::string &text() const { return text_; }

private:
    std::string text_;
    char *line_ = nullptr;
    size_t at_ = 0;       // where the last token ended
    bool open_ = false;
    bool ended_ = false;
    struct saved_state;
    saved_state *saved_;
};
