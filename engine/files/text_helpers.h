// Small text helpers shared by the data readers and dialogs: trimming blanks, splitting a
// line at a separator outside double quotes, the node of the engine's simple string list,
// and the start of a model comparison from the compare command.
#pragma once

// Node of the simple string list; nodes and copied texts live in scratch memory.
struct tag_text_node {
    char *text;
    tag_text_node *next;
};

// Cuts trailing blanks (a NUL after the last character that is not a blank) and returns
// the first character that is not a blank; a text of blanks only gives its terminating
// NUL. Blanks are the ASCII characters of the white-space class; bytes of multi-byte
// UTF-8 characters never count as blanks. The text is changed in place.
char *trim_blanks(char *text);

// Splits text in place at every separator outside double quotes (each one becomes a NUL)
// and returns a scratch array of the piece starts; quotes stay in their pieces and an
// unbalanced quote keeps every later separator in the last piece. An empty text is one
// empty piece. Null when text is null or the separator is NUL; *count (when given) gets
// the number of pieces, or -1 in that case.
char **split_outside_quotes(char *text, char separator, int *count);

// A new node (next null) holding a scratch copy of text when copy is set, else text itself.
tag_text_node *new_text_node(char *text, int copy);

