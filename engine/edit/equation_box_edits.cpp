// Keypad texts, function call forms, box undo and bracket matching of the classic editor.
#include "engine/edit/equation_box_edits.h"

#include <cstring>

#include "engine/edit/equation_edit_block.h"
#include "engine/model/builtin_table.h"
#include "engine/model/edit_block.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/memory.h"

namespace {

// Edits the text of an editor box held in a tag_box_edit and keeps one undo copy per box in the
// head of the edit block. keypad_text and function_call_text supply texts that can be inserted,
// replace_box_selection inserts one and stores the state before it, and undo_box_edit swaps that
// state with the present one. The head owns the undo copies, so the code that replaces or drops
// one also frees it.
struct keypad_key {
    int control;
    const char *text;
};
constexpr int ignore_key = 1213;
constexpr keypad_key keypad[] = {
    {1168, "0"},     {1169, "1"},     {1170, "2"},       {1171, "3"},        {1172, "4"},
    {1173, "5"},     {1174, "6"},     {1175, "7"},       {1176, "8"},        {1177, "9"},
    {1180, ":AND:"}, {1182, "^"},     {1187, ","},       {1191, ":CROSSING:"}, {1195, "/"},
    {1196, "."},     {1197, "E"},     {1203, "="},       {1206, "!"},        {1209, ">="},
    {1211, ">"},     {ignore_key, ":IGNORE:"},           {1216, "{"},        {1217, "<="},
    {1218, "("},     {1219, "["},     {1220, "<"},       {1221, "->"},       {1224, "-"},
    {1226, ":NA:"},  {1227, "<>"},    {1231, ":NOT:"},   {1233, ":AT LEAST ONCE:"},
    {1234, ":OR:"},  {1235, "+"},     {1239, "}"},       {1241, ")"},        {1242, "]"},
    {1244, " "},     {1251, "*"},     {1752, ":EXCEPT:"},
};

constexpr int uncounted_arguments = 255;

// Null for a box outside 0 to 4, so that callers never index the undo arrays with it.
tag_seq_head *head_of(intptr_t *slot, int box)
{
    if (box < 0 || box > 4) return nullptr;
    return seq_head(edit_block_of(slot));
}

// The start goes into bits 0 to 15 and the end into bits 16 to 31, so 3 and 7 give 0x00070003;
// undo_box_edit unpacks the same layout.
uint64_t selection_word(const tag_box_edit &edit) { return (edit.sel_start & 0xFFFFu) | ((edit.sel_end & 0xFFFFu) << 16); }

// The box's text as a sized copy.
void *copy_of(const std::string &text)
{
    void *copy = sized_alloc(text.size() + 1);
    if (copy) std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

}  // namespace

int equation_box_index(int control)
{
    for (int i = 0; i < 5; i++)
        if (equation_box_controls[i] == control) return i;
    return -1;
}

const char *keypad_text(int control, bool plausor_type)
{
    if (control == ignore_key && !plausor_type) return nullptr;
    for (const keypad_key &k : keypad)
        if (k.control == control) return k.text;
    return nullptr;
}

std::string function_call_text(const std::string &line, size_t *caret)
{
    // a line shows the name before its arguments' parenthesis
    std::string name = line.substr(0, line.find('('));
    while (!name.empty() && name.back() == ' ') name.pop_back();
    int row = function_table_find(name.c_str());
    if (row < 0 || !GV.function_table) {
        *caret = line.size();
        return line;
    }
    const tag_func_def &f = GV.function_table[row];
    int n = f.arg_count;
    // For these two kinds the extra arguments count as well, and they are added before the test
    // against 255 and before the commas are counted.
    if (f.kind == func_delay || f.kind == func_memory) n += f.extra_count;
    std::string text = f.name;
    if (n == uncounted_arguments) {
        *caret = text.size();
        return text;
    }
    text += "(";
    *caret = text.size();
    if (f.args) {
        // The template's commas stay as they are: "{x},{y}" becomes "_x_,_y_".
        for (const char *p = f.args; *p; p++) text += (*p == '{' || *p == '}') ? '_' : *p;
    } else {
        // Three arguments give two commas, "(,,)"; one or none gives "()".
        for (int i = 0; i + 1 < n; i++) text += ",";
    }
    text += ")";
    if (n == 0) *caret = text.size();
    return text;
}

int replace_box_selection(intptr_t *slot, int box, tag_box_edit *edit, const char *text)
{
    tag_seq_head *head = head_of(slot, box);
    if (!head || !text) return 0;
    // Copied before anything changes, so a failed allocation leaves both the box and its older
    // undo copy as they were.
    void *copy = copy_of(edit->text);
    if (!copy) return 0;
    sized_free(head->undo_text[box]);
    head->undo_text[box] = copy;
    head->undo_selection[box] = selection_word(*edit);
    // Offsets past the end are clamped because std::string::replace throws for a start beyond the
    // text, and a reversed selection becomes an empty one at start. In "abcd", replacing 1 to 3
    // with "xy" gives "axyd" and the caret at 3.
    size_t start = edit->sel_start > edit->text.size() ? edit->text.size() : edit->sel_start;
    size_t end = edit->sel_end > edit->text.size() ? edit->text.size() : edit->sel_end;
    if (end < start) end = start;
    edit->text.replace(start, end - start, text);
    edit->sel_start = edit->sel_end = static_cast<uint32_t>(start + std::strlen(text));
    return 1;
}

int undo_box_edit(intptr_t *slot, int box, tag_box_edit *edit)
{
    tag_seq_head *head = head_of(slot, box);
    if (!head || !head->undo_text[box]) return 0;
    void *now = copy_of(edit->text);
    if (!now) return 0;
    uint64_t now_selection = selection_word(*edit);
    // The assignment copies the characters out, so it has to come before the undo copy is freed.
    edit->text = static_cast<const char *>(head->undo_text[box]);
    edit->sel_start = static_cast<uint32_t>(head->undo_selection[box] & 0xFFFF);
    edit->sel_end = static_cast<uint32_t>((head->undo_selection[box] >> 16) & 0xFFFF);
    sized_free(head->undo_text[box]);
    head->undo_text[box] = now;
    head->undo_selection[box] = now_selection;
    return 1;
}

void drop_box_undo(intptr_t *slot, int box)
{
    tag_seq_head *head = head_of(slot, box);
    if (!head) return;
    sized_free(head->undo_text[box]);
    // Null marks the box as having no copy, which undo_box_edit tests, and keeps the freed pointer
    // from being used again.
    head->undo_text[box] = nullptr;
}

int find_matching_bracket(const std::string &text, int index)
{
    static const char pairs[] = "()[]{}";
    if (index < 0 || static_cast<size_t>(index) >= text.size()) return -1;
    const char c = text[static_cast<size_t>(index)];
    const char *at = std::strchr(pairs, c);
    // strchr also finds the terminating zero of pairs, so a zero character in the text has to be
    // ruled out separately.
    if (!at || !c) return -1;
    const int pos = static_cast<int>(at - pairs);
    // Openers stand at even positions of pairs, each with its closer one position further.
    const bool opener = pos % 2 == 0;
    const char same = c, partner = opener ? pairs[pos + 1] : pairs[pos - 1];
    const int step = opener ? 1 : -1;
    int depth = 0;
    // The first step counts the bracket at index itself, so depth returns to 0 only at its
    // partner. In "(a(b))" from index 0 it goes 1, 2, 1, 0 and the result is 5. Brackets of the
    // other kinds are ignored.
    for (int i = index; i >= 0 && static_cast<size_t>(i) < text.size(); i += step) {
        if (text[static_cast<size_t>(i)] == same) depth++;
        else if (text[static_cast<size_t>(i)] == partner) depth--;
        if (depth == 0) return i;
    }
    return -1;
}
