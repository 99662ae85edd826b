// The engine's text prompts as classic dialogs of the language file: the one-field prompt,
// the two-field prompt and the one-line prompt. Callable from any thread; the dialog runs
// on the main thread.
#pragma once

// One field (template 242), or two fields (template 269) when second is not null: the
// result holds the first text, a NUL and the second text. parent is a window handle or
// null. Scratch memory; null when cancelled or when the dialog cannot be made.
char *classic_text_prompt(void *parent, const char *title, const char *default_text, const char *second);
// The one-line prompt of template 241, without a parent; the text or null.
char *classic_line_prompt(const char *title, const char *default_text);

// Item and command ids the prompt templates use.
constexpr int prompt_item_title = 1658;
constexpr int prompt_item_text = 1660;
constexpr int prompt_item_first = 1661;
constexpr int prompt_item_second = 1659;
constexpr int prompt_template_line = 241;
constexpr int prompt_template_one = 242;
constexpr int prompt_template_two = 269;
