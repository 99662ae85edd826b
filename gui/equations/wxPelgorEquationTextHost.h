// What an equation text control asks of the windows around it: the model whose names it
// colours, the edit block whose causes it offers for completion, the equation type the
// definition panel shows, and the closing of the editor pane on Escape. The editor frame
// and its definition panel answer; tests answer with a fixture.
#pragma once

#include "engine/model/model_block.h"

class wxPelgorEquationTextHost {
public:
    virtual ~wxPelgorEquationTextHost() = default;
    // The main window's current model; null when none is open.
    virtual model_hnd GetCurrentModel() = 0;
    // The editor frame's edit block; null while it holds none.
    virtual tag_hblk_head **GetEditBlock() = 0;
    // The type group the definition panel shows; negative when none is chosen.
    virtual int GetEquationTypeInteger() = 0;
    // The user asks to close the equation editor pane (Escape): it closes after the current
    // event has been handled, unless the edit is refused and stays to be corrected.
    virtual void CloseEquationEditorPanel() = 0;
};
