// The three lists a main window keeps for its next sensitivity-to-all run: the save list
// (variable names), the control lines ("400,A", then the constants to vary, none for all)
// and the payoff lines ("*P", then "name/weight"). The set-up fills them on the main
// thread; the engine's run copies them from its worker, so every access takes the lock.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include <wx/arrstr.h>

class sens_to_all_lists {
public:
    void Clear()
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_saveList.clear();
        m_control.clear();
        m_payoff.clear();
    }
    void SetSaveList(const wxArrayString &lines) { Set(m_saveList, lines); }
    void SetPayoffLines(const wxArrayString &lines) { Set(m_payoff, lines); }
    // The control lines: the method line once, then the constants named (none: all).
    void SetConstants(const std::vector<wxString> &constants)
    {
        wxArrayString lines;
        lines.Add(wxS("400,A"));
        for (const wxString &c : constants) lines.Add(c);
        Set(m_control, lines);
    }
    void GetSensToAllSaveList(std::vector<std::string> *lines) const { Take(m_saveList, lines); }
    void GetSensToAllControlLines(std::vector<std::string> *lines) const { Take(m_control, lines); }
    void GetSensToAllPayoffLines(std::vector<std::string> *lines) const { Take(m_payoff, lines); }

private:
    void Set(std::vector<std::string> &list, const wxArrayString &lines)
    {
        std::lock_guard<std::mutex> hold(m_lock);
        list.clear();
        for (const wxString &line : lines) list.push_back(line.utf8_string());
    }
    void Take(const std::vector<std::string> &list, std::vector<std::string> *lines) const
    {
        std::lock_guard<std::mutex> hold(m_lock);
        *lines = list;
    }

    mutable std::mutex m_lock;
    std::vector<std::string> m_saveList, m_control, m_payoff;
};
