// The entries the analysis tool bar's menu adds for its tools: a tool's options and the
// toolbar editor.
#pragma once

constexpr int id_tool_options_entry = 6960;
constexpr int id_edit_tools_entry = 6961;
