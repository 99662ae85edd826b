// The three values of the tool-output target (main thread only).
#include "gui/output/tool_output_target.h"

namespace {
// The setters and getters below share these three values, so a reader during a tool run gets
// whatever was set last. The panel is a plain pointer that nothing here deletes; null means no
// target.
wxPelgorEmbeddingTarget *target_panel = nullptr;
wxString target_title;
int target_index = 0;
}  // namespace

void set_current_tool_output_window(wxPelgorEmbeddingTarget *target) { target_panel = target; }
wxPelgorEmbeddingTarget *current_tool_output_window() { return target_panel; }
void set_current_tool_output_title(const wxString &title) { target_title = title; }
void current_tool_output_title(wxString &title) { title = target_title; }
void set_current_tool_output_kind(int index) { target_index = index; }
int current_tool_output_kind() { return target_index; }
