// The name under a column of one line of equation text.
#include "gui/equations/name_bounds_at.h"

namespace {

bool ends_stretch(char c) { return c == '\t' || c == '\n' || c == '\r'; }

bool is_name_char(char c)
{
    unsigned char u = static_cast<unsigned char>(c);
    return u >= 0x80 || (u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || c == ' ' ||
           c == '_' || c == '$' || c == '.';
}

// Past the subscript in square brackets that follows at (blanks first), or at itself.
int past_subscript(const char *line, int at, int stop)
{
    int i = at;
    while (i < stop && line[i] == ' ') i++;
    if (i >= stop || line[i] != '[') return at;
    int depth = 0;
    for (; i < stop; i++) {
        if (line[i] == '[') depth++;
        else if (line[i] == ']' && --depth == 0) return i + 1;
    }
    return at;  // an unclosed subscript is not part of the name
}

}  // namespace

void name_bounds_at(const char *line, int column, int length, int *start, int *end)
{
    if (column >= length) column = length - 1;  // past the end: the last character
    if (column < 0) column = 0;
    *start = *end = column;
    if (column < 0) return;  // an empty line
    int from = column;
    while (from > 0 && !ends_stretch(line[from - 1])) from--;
    int stop = column;
    while (stop < length && !ends_stretch(line[stop])) stop++;

    // A quoted name around the column is taken whole, blanks and operators inside it too.
    for (int i = from; i < stop; i++) {
        if (line[i] != '"') continue;
        int close = i + 1;
        while (close < stop && line[close] != '"') close += line[close] == '\\' && close + 1 < stop ? 2 : 1;
        if (close >= stop) break;  // unclosed: no quoted name
        if (column >= i && column <= close) {
            *start = i;
            *end = past_subscript(line, close + 1, stop);
            return;
        }
        i = close;
    }

    int at = column;
    // a click just before a name (on the bracket or operator in front of it) still finds it
    if ((at >= stop || !is_name_char(line[at]) || line[at] == ' ') && at + 1 < stop && is_name_char(line[at + 1]) &&
        line[at + 1] != ' ')
        at++;
    if (at >= stop || !is_name_char(line[at])) return;
    int a = at, b = at;
    while (a > from && is_name_char(line[a - 1])) a--;
    while (b < stop && is_name_char(line[b])) b++;
    while (a < b && line[a] == ' ') a++;
    while (b > a && line[b - 1] == ' ') b--;
    if (a == b) return;
    *start = a;
    *end = past_subscript(line, b, stop);
}
