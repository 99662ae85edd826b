// What a batch of single-constant runs changes and gives back however its runs end: no
// question before a run file is replaced, engine messages as plain notes, the other panes
// not refreshing; at the end everything is as before and the panes refresh once.
#pragma once

#include "engine/runtime/gv.h"
#include "engine/runtime/run_flags.h"
#include "gui/sens_to_all/sens_to_all_host.h"

class sens_batch_scope {
public:
    explicit sens_batch_scope(wxPelgorSensToAllHost *host) : m_host(host)
    {
        m_confirm = session_preferences().confirm_run_overwrite;
        session_preferences().confirm_run_overwrite = 0;
        m_quiet = get_quiet_messages();
        set_quiet_messages(1);
        m_host->SuspendUpdates(true);
    }
    ~sens_batch_scope()
    {
        set_quiet_messages(m_quiet);
        session_preferences().confirm_run_overwrite = m_confirm;
        m_host->SuspendUpdates(false);
        m_host->RefreshAll();
    }
    sens_batch_scope(const sens_batch_scope &) = delete;
    sens_batch_scope &operator=(const sens_batch_scope &) = delete;

private:
    wxPelgorSensToAllHost *m_host;
    uint8_t m_confirm;
    int m_quiet;
};
