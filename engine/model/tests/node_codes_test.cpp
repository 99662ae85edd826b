/*
 * Pins the node code numbers at compile time, then checks at run time the two lookups that turn a
 * code into a string. node_code_name gives the code's name and node_code_text the way it is
 * written in a model. Both answer with an empty string, not null, for the codes tested that have
 * no entry.
 */
#include "engine/model/node_codes.h"

#include <gtest/gtest.h>


// The numbers are stored in run data files (symbol type bytes, nodes): they never move.
static_assert(NOT == 1 && LEVEL == 8 && AUXILIARY == 17 && UNCHANGABLE_CONSTANT == 24);
static_assert(VIGNORE == 86 && NAME_EXP == 130 && FVAR == 132 && FUNCTION == 143);
static_assert(NAME == 149 && NUMBER == 166 && COMMENT == 169 && LITERAL == 170);
static_assert(BAD_TOKEN == 173 && ONCE == 189 && REMNANT == 255);

TEST(NodeCodeName, NamesOfCodes)
{
    // Codes stand here as plain numbers, so a renumbered constant cannot shift the expectation
    // with it. Code 24 is named with a space, unlike its constant's underscore.
    const struct {
        int code;
        const char *name;
    } cases[] = {
        {1, "NOT"},          {2, "LEFT_PAREN"},        {12, "DATA_EQ"},
        {24, "UNCHANGABLE CONSTANT"}, {27, "STRING VARIABLE"}, {86, "VIGNORE"},
        {90, "WITH_LOOKUP"}, {130, "NAME_EXP"},        {145, "PL_FUNC"},
        {146, "PL_FUNC_CHECK"}, {149, "NAME"},        {173, "BAD_TOKEN"},
        {189, "ONCE"},       {255, "REMNANT"},
    };
    for (const auto &c : cases) EXPECT_STREQ(node_code_name(c.code), c.name) << "code " << c.code;
}

TEST(NodeCodeName, UnnamedAndOutOfRangeCodesGiveEmptyText)
{
    // Mixes gaps between named codes, such as 254 just below REMNANT, with values outside one
    // byte: 256, -1 and 65535.
    for (int code : {0, 9, 13, 14, 16, 20, 32, 62, 91, 129, 164, 190, 254, 256, -1, 65535}) {
        const char *name = node_code_name(code);
        ASSERT_NE(name, nullptr) << code;
        EXPECT_STREQ(name, "") << code;
    }
}

TEST(NodeCodeName, ReturnsACopy)
{
    const char *first = node_code_name(NAME);
    const char *second = node_code_name(NAME);
    // Compares addresses, not characters: a pointer into one shared table would be equal both
    // times.
    EXPECT_NE(first, second);
    EXPECT_STREQ(second, "NAME");
}

TEST(NodeCodeText, KeywordAndOperatorTexts)
{
    // LEVEL and ULFUNCTION share "=", so a text does not identify its code. NAME and 255 have
    // names but no text.
    const struct {
        int code;
        const char *text;
    } cases[] = {
        {NOT, ":NOT:"},      {LEVEL, "="},           {DATA_EQ, ":="},
        {UNCHANGABLE_CONSTANT, "=="}, {STRING_VARIABLE, ":IS:"}, {TEST_INPUT, ":TEST INPUT:"},
        {NE, "<>"},          {MAP, "->"},            {ULFUNCTION, "="},
        {VIGNORE, ":IGNORE:"}, {GROUP, "***************"}, {EQUIVALENCE, "<->"},
        {PIPE, "|"},         {EOL_TOKEN, "\n"},      {EOEQ, "~"},
        {SPACE_TOKEN, " "},  {TAB_TOKEN, "\t"},      {ONCE, ":AT LEAST ONCE:"},
        {EXG, ""},           {NAME, ""},             {0, ""},
        {255, ""},           {-5, ""},               {300, ""},
    };
    for (const auto &c : cases) EXPECT_STREQ(node_code_text(c.code), c.text) << "code " << c.code;
}
