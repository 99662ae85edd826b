// What a batch of single-constant runs changes and gives back however its runs end: engine
// messages as plain notes, which also means no question before a run file is replaced, and
// the other panes not refreshing; at the end everything is as before and the panes refresh
// once.
#pragma once

#include "engine/runtime/run_flags.h"
#include "gui/sens_to_all/sens_to_all_host.h"

class sens_batch_scope {
public:
    explicit sens_batch_scope(wxPelgorSensToAllHost *host) : m_host(host)
    {
        m_quiet = get_quiet_messages();
        set_quiet_messages(1);
        m_host->SuspendUpdates(true);
    }
    ~sens_batch_scope()
    {
        set_quiet_messages(m_quiet);
        m_host->SuspendUpdates(false);
        m_host->RefreshAll();
    }
    sens_batch_scope(const sens_batch_scope &) = delete;
    sens_batch_scope &operator=(const sens_batch_scope &) = delete;

private:
    wxPelgorSensToAllHost *m_host;
    int m_quiet;
};
