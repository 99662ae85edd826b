// Whether an equation editor has opened in this session (it then stays set): before that, a
// reference only in an initial value is no use of a variable. The session owns it because
// every reader and its one writer (opening an edit block) are in the editor's library above.
#pragma once

#include <cstdint>

// For the main thread. Setting it returns the value before, for a setting_scope.
uint8_t session_equation_editor_opened();
uint8_t session_set_equation_editor_opened(uint8_t opened);
