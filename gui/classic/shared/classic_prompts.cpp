// Text prompts built from dialog templates: one procedure serves the one-field, two-field
// and one-line forms; the state of the prompt being shown lives here because prompts never
// nest and always run on the main thread.
#include "gui/classic/shared/classic_prompts.h"

#include <cstring>
#include <mutex>
#include <string>

#include "gui/classic/shared/dialog_font_fit.h"
#include "engine/runtime/scratch.h"
#include "gui/winemu/dialogs.h"
#include "gui/winemu/geometry.h"
#include "gui/winemu/messages.h"

namespace {
// Each field is read into a buffer of this size; a longer entry is cut, as the dialog's
// own field limit would.
constexpr int field_bytes = 1024;
constexpr int command_ok = 1, command_cancel = 2, command_abort = 3, command_yes = 6, command_no = 7;

struct tag_prompt_state {
    std::string title;
    std::string first;
    std::string second;
    bool two_fields = false;
    std::string result;  // first text, NUL, second text for two fields
};
tag_prompt_state prompt;
// A second prompt while one is shown (another worker, or the main thread behind a waiting
// worker) counts as cancelled: waiting for the first could deadlock the main thread.
std::mutex prompt_lock;

std::string item_text(winemu::PelgorHandle dialog, int id)
{
    char buffer[field_bytes] = {};
    winemu::PelgorGetDlgItemText(dialog, id, buffer, field_bytes);
    buffer[field_bytes - 1] = 0;
    return buffer;
}

int64_t prompt_procedure(winemu::PelgorHandle dialog, uint32_t message, uint64_t wparam, int64_t)
{
    if (message == winemu::wm_init_dialog) {
        fit_dialog_to_font(dialog, 0);
        if (winemu::PelgorGetDlgItem(dialog, prompt_item_title)) {
            winemu::PelgorSetDlgItemText(dialog, prompt_item_title, prompt.title.c_str());
            if (prompt.two_fields) {
                winemu::PelgorSetDlgItemText(dialog, prompt_item_first, prompt.first.c_str());
                winemu::PelgorSetDlgItemText(dialog, prompt_item_second, prompt.second.c_str());
            } else {
                winemu::PelgorSetDlgItemText(dialog, prompt_item_text, prompt.first.c_str());
            }
            // a template without a caption of its own is named by its question, so that
            // the box says on its frame (and to the window list) what it asks
            if (winemu::PelgorGetWindowTextLength(dialog) == 0)
                winemu::PelgorSetWindowText(dialog, prompt.title.c_str());
        } else {
            winemu::PelgorSetWindowText(dialog, prompt.title.c_str());
        }
        return 1;
    }
    if (message != winemu::wm_command) return 0;
    int command = static_cast<int>(wparam & 0xFFFF);
    if (command == command_ok || command == command_yes) {
        if (prompt.two_fields) {
            prompt.result = item_text(dialog, prompt_item_first);
            prompt.result.push_back('\0');
            prompt.result += item_text(dialog, prompt_item_second);
        } else {
            prompt.result = item_text(dialog, prompt_item_text);
        }
        winemu::PelgorEndDialog(dialog, 1);
        return 1;
    }
    if (command == command_cancel || command == command_abort) {
        winemu::PelgorEndDialog(dialog, 0);
        return 1;
    }
    if (command == command_no) {
        winemu::PelgorEndDialog(dialog, command_no);
        return 1;
    }
    return 0;
}

char *run_prompt(int template_id, void *parent, const char *title, const char *first, const char *second)
{
    std::unique_lock<std::mutex> only_one(prompt_lock, std::try_to_lock);
    if (!only_one.owns_lock()) return nullptr;
    prompt = tag_prompt_state{};
    prompt.title = title ? title : "";
    prompt.first = first ? first : "";
    prompt.two_fields = second != nullptr;
    prompt.second = second ? second : "";
    int64_t answer = winemu::PelgorDialogBox(template_id, static_cast<winemu::PelgorHandle>(parent), prompt_procedure, 0);
    if (answer != 1) return nullptr;
    // the two-field result carries its inner NUL and one of its own at the end
    auto *text = static_cast<char *>(scratch_alloc(prompt.result.size() + 1));
    if (!text) return nullptr;
    memcpy(text, prompt.result.data(), prompt.result.size());
    text[prompt.result.size()] = 0;
    return text;
}
}  // namespace

char *classic_text_prompt(void *parent, const char *title, const char *default_text, const char *second)
{
    return run_prompt(second ? prompt_template_two : prompt_template_one, parent, title, default_text, second);
}

char *classic_line_prompt(const char *title, const char *default_text)
{
    return run_prompt(prompt_template_line, nullptr, title, default_text, nullptr);
}
