// The text form of colours and fonts, as settings, model files, tool definitions and
// option sets store them. A colour is "red-green-blue" in decimal ("255-128-0"), with
// "-1--1--1" for no colour and "-2--2--2" for the owner's default. A font is its face,
// size and style letters (B I U S V D), each closed by "|", then its colour:
// "Face|12|B|0-0-255".
#pragma once

#include <cstdio>

#include "engine/runtime/yfont.h"

// Parts that read_font_field found.
constexpr int font_found_colour = 1;
constexpr int font_found_size = 2;
constexpr int font_found_face = 4;
constexpr int font_found_styles = 8;

// Writes the colour text to file when given, else into buffer (at least 16 bytes) when
// given, else through docprintf.
void write_colour_field(int32_t colour, FILE *file, char *buffer);

// Writes the font text (face only with with_face, size only with with_size) to file when
// given; else, when text is given, into a new scratch text stored in *text; else through
// docprintf.
void write_font_field(const yfont *font, FILE *file, char **text, int with_face, int with_size);

// Reads a colour text. Returns the colour (components above 255 cut to 255), -2 when all
// three numbers are -2, else -1. *end (when given) receives where reading stopped: after
// the field and a "|" behind it, or at the start of a number with no "-" after it.
int32_t read_colour_field(const char *text, const char **end);

// Reads a font text into font; an empty part leaves its property unset. With
// default_font given, every property not found is copied from it. Returns the
// font_found_ bits of the parts found (0 for a null or empty text); *end (when given)
// receives where reading stopped.
int read_font_field(yfont *font, const char *text, const yfont *default_font, const char **end);
