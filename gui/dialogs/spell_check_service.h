// The program's one spelling checker behind the classic spell-check dialogs, and where the
// program looks for dictionaries.
#pragma once

#include <vector>

#include <wx/string.h>

#include "engine/runtime/spell_check_service.h"

// The folders the settings list for dictionaries, by default the program's data folder and
// then the folder the system's dictionary packages install into.
std::vector<wxString> ProgramSpellDictionaryFolders();

// The checker's entries; the checker itself is made empty at the first call and lives as
// long as the program. Main thread only.
const tag_spell_checker *ProgramSpellChecker();
