// The argument codes of a printf format, for checking texts from language files.
#include "engine/runtime/format_signature.h"

#include <cstring>

// Walks the format once and appends a code for each argument in the order printf would fetch them,
// so two formats that take the same arguments give equal strings. Flags, digits and precision are
// skipped since they take no argument. Signedness is not kept: %d and %u both give i.
std::string format_signature(const char *format)
{
    std::string codes;
    for (const char *p = format; *p; p++) {
        if (*p != '%') continue;
        p++;
        if (*p == '%') continue;
        while (*p && strchr("-+ #0'", *p)) p++;
        // A star's int is fetched before the value it formats, so its code goes first: "%-*.*lf"
        // gives "iid".
        if (*p == '*') {
            codes += 'i';
            p++;
        }
        while (*p >= '0' && *p <= '9') p++;
        // The digits just skipped were a position: "%1$d" gives only '!', and the d passes as
        // plain text.
        if (*p == '$') {
            codes += '!';
            if (!*p) break;
            continue;
        }
        if (*p == '.') {
            p++;
            if (*p == '*') {
                codes += 'i';
                p++;
            }
            while (*p >= '0' && *p <= '9') p++;
        }
        char size = 'i';  // h and hh promote to int
        if (p[0] == 'h') p += p[1] == 'h' ? 2 : 1;
        else if (p[0] == 'l' && p[1] == 'l') { size = 'L'; p += 2; }
        else if (p[0] == 'l') { size = 'l'; p++; }
        else if (p[0] == 'q') { size = 'L'; p++; }
        else if (p[0] == 'L') { size = 'D'; p++; }
        else if (p[0] == 'z' || p[0] == 't') { size = 'z'; p++; }
        else if (p[0] == 'j') { size = 'j'; p++; }
        switch (*p) {
        case 'd': case 'i': case 'u': case 'o': case 'x': case 'X':
            codes += size == 'D' ? '!' : size;
            break;
        case 'c':
            codes += size == 'l' ? 'i' : size == 'i' ? 'i' : '!';
            break;
        case 'e': case 'E': case 'f': case 'F': case 'g': case 'G': case 'a': case 'A':
            // An l changes nothing here, so %lf gives d like %f.
            codes += size == 'D' ? 'D' : 'd';
            break;
        case 's':
            codes += size == 'l' ? 'w' : size == 'i' ? 's' : '!';
            break;
        case 'p':
            codes += 'p';
            break;
        default:  // %n, an unknown letter, or the end of the text
            codes += '!';
            // Returning here keeps the loop's p++ from stepping past the terminator.
            if (!*p) return codes;
            break;
        }
    }
    return codes;
}
