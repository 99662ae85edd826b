// Stand-in for the classic equation editor until the dialog itself lands: no dialog opens.
#include "engine/classic/equation_editor_dialog.h"

#include "engine/classic/edit_block/equation_edit_block.h"
#include "engine/classic/equation_messages.h"
#include "engine/runtime/gv.h"
#include "winemu/dialogs.h"

int open_equation_edit(classic_window_rec *, uint32_t) { return 0; }

void show_current_equation(winemu::PelgorHandle) {}

void close_equation_editor(winemu::PelgorHandle dialog, int result)
{
    if (classic_equation_dialog == dialog) classic_equation_dialog = nullptr;
    clear_equation_messages();
    edit_block_free(&GV.seq_blk);
    if (dialog) winemu::PelgorEndDialog(dialog, result);
}
