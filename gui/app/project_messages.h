// Message keys of the project pane, opening files by kind and the documentation tool.
#pragma once

// Gives the texts of two features their numbers in two blocks: the pane's commands, prompts and
// failures from 102000 to 102013, and the documentation tool's from 102020. Being constexpr at
// namespace scope, the constants can be included in many source files without a clash at link
// time.
constexpr long key_pex_pane_caption = 102000;
constexpr long key_pex_reveal = 102001;
constexpr long key_pex_copy = 102002;
constexpr long key_pex_rename = 102003;
constexpr long key_pex_delete = 102004;
constexpr long key_pex_copy_prompt = 102005;
constexpr long key_pex_rename_prompt = 102006;
constexpr long key_pex_caption = 102007;
constexpr long key_pex_copy_failed = 102008;
constexpr long key_pex_rename_failed = 102009;
constexpr long key_pex_delete_question = 102010;
constexpr long key_pex_delete_failed = 102011;
constexpr long key_pex_bare_name = 102012;
constexpr long key_pex_not_a_file = 102013;
// The tool's block starts at 102020, leaving 102014 to 102019 free between the two blocks.
constexpr long key_doc_tool_caption = 102020;
constexpr long key_doc_tool_locate_question = 102021;
constexpr long key_doc_tool_pick_title = 102022;
constexpr long key_doc_tool_located = 102023;
constexpr long key_doc_tool_not_program = 102024;
constexpr long key_doc_tool_start_failed = 102025;
constexpr long key_doc_tool_unsaved = 102026;
