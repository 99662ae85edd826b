// Headless bodies of the window and GUI services used by messages and text output.
#include "engine/runtime/headless_services.h"
#include "engine/runtime/report.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

void *message_list_window = nullptr;
void *equation_editor_window = nullptr;

static bool is_question_style(int style) { return style == 35 || style == 36; }

int PelgorMessageBox(const char *text, const char *caption, int style)
{
    if (!text) text = "";
    if (!caption) caption = "";
    fprintf(stderr, "%s: %s\n", caption, text);
    if (!is_question_style(style)) return 1;
    // Kind 14 writes only to the log, so the question and its answer are on record.
    report(0, msg_log_only, "%s: %s - answered Yes", caption, text);
    return 6;
}

int textwin_printf(int length, void *window, int flag, int raw, const char *format, ...)
{
    if (!format) return 0;
    va_list args;
    va_start(args, format);
    char *text = nullptr;
    int n = vasprintf(&text, format, args);
    va_end(args);
    if (n < 0) return 0;
    fputs(text, stderr);
    if (n == 0 || text[n - 1] != '\n') fputc('\n', stderr);
    free(text);
    return n;
}

void newgui_text_window_add_line(void *window, const char *text)
{
    fprintf(stderr, "%s\n", text ? text : "");
}

void add_equation_message(int kind, const char *prefix, const char *text) {}

void report_writer(int subkind, int kind, const char *prefix, const char *text) {}

void output_listing_line(void *model, void *node, int32_t line) {}

int gui_choose_from_list(const char *title, const char *const *items, int count, int selected)
{
    return -1;
}
