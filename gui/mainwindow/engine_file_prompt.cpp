// The engine's message boxes, pick-one lists and file-name prompts shown as toolkit
// dialogs. These run on the main thread; the bridge brings workers' requests there.
#include <wx/dir.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include "engine/files/model_file_open.h"
#include "engine/runtime/session_record.h"
#include "engine/runtime/backup_copy.h"
#include "engine/runtime/file_kinds.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/paths.h"
#include "engine/runtime/scratch.h"
#include "engine/runtime/sync.h"
#include "gui/app_support/file_dialogs.h"
#include "gui/mainwindow/engine_dialogs.h"

namespace {
// The start folder and name of the dialog, and the default extension the start name gives.
void split_start(const char *default_path, wxString *folder, wxString *name, std::string *default_ext)
{
    if (default_path && *default_path) {
        wxFileName start(wxString::FromUTF8(default_path));
        wxString dir = start.GetPath();
        // a folder that is not there is tried without its final "/", then dropped
        if (!dir.empty() && wxDir::Exists(dir)) *folder = dir;
        if (start.HasExt() && start.GetExt().length() <= 6) {
            *default_ext = std::string(start.GetExt().utf8_str());
            start.ClearExt();
        }
        *name = start.GetFullName();
    }
    if (folder->empty()) {
        if (const char *model_dir = model_directory()) *folder = wxString::FromUTF8(model_dir);
    }
}
}  // namespace

int run_engine_message_box(wxWindow *parent, const wxString &text, const wxString &caption, int engineStyle)
{
    long style = ConvertMessageBoxStyleToWX(engineStyle);
    if (!(style & (wxOK | wxYES | wxNO | wxCANCEL))) style |= wxOK;  // a bad button group still gets a way out
    wxMessageDialog dialog(parent, text, caption, style | wxCENTRE);
    int answer = dialog.ShowModal();
    switch (answer) {
    case wxID_YES: return ConvertMessageBoxResultFromWX(wxYES);
    case wxID_NO: return ConvertMessageBoxResultFromWX(wxNO);
    case wxID_CANCEL: return ConvertMessageBoxResultFromWX(wxCANCEL);
    case wxID_OK: return ConvertMessageBoxResultFromWX(wxOK);
    default: return -1;
    }
}

char *run_engine_file_prompt(wxWindow *parent, const char *title, const char *default_path, int mode, int mask_low,
                             int mask_high, int select_low, int select_high, const char *custom_filter,
                             const char *default_ext)
{
    tag_prompt_filters filters = build_prompt_filters(mask_low, mask_high, select_low, select_high, custom_filter);
    wxString folder, name;
    std::string extension = default_ext ? default_ext : "";
    split_start(default_path, &folder, &name, &extension);
    wxString wildcard = wxString::FromUTF8(ConvertFilterToWildcard(filters.text, filters.selected));
    if (wildcard.empty()) wildcard = wxS("*");

    long style = prompt_mode_saves(mode) ? wxFD_SAVE : wxFD_OPEN;
    if (mode == prompt_open_several) style |= wxFD_MULTIPLE;
    wxString caption = wxString::FromUTF8(title ? title : "");
    for (;;) {
        // the dialog starts in its folder: the working directory stays as it is
        wxFileDialog dialog(parent, caption, folder, name, wildcard, style);
        dialog.SetFilterIndex(0);
        int shown;
        {
            scratch_held hold;
            // a name typed for a save is taken by Return; an open keeps the chooser's list
            shown = prompt_mode_saves(mode) ? ShowFileDialog(dialog) : dialog.ShowModal();
        }
        if (shown != wxID_OK) return nullptr;

        std::vector<std::string> chosen;
        if (style & wxFD_MULTIPLE) {
            wxArrayString paths;
            dialog.GetPaths(paths);
            for (const wxString &p : paths) chosen.emplace_back(p.utf8_str());
        } else {
            chosen.emplace_back(ChosenFilePath(dialog).utf8_str());
        }
        if (chosen.empty() || chosen[0].empty()) return nullptr;
        if (!model_directory()) {
            std::string dir = std::string(wxFileName(wxString::FromUTF8(chosen[0])).GetPath().utf8_str()) + "/";
            set_model_directory(dir.c_str(), 0, session_preferences());
        }
        if (mode == prompt_open_raw) return scratch_strdup(chosen[0].c_str());
        if (chosen.size() > 1) {
            std::string joined;
            if (!join_chosen_files(chosen, &joined)) return nullptr;
            return scratch_strdup(joined.c_str());
        }

        int position = EngineFilterIndex(filters.text, filters.selected, dialog.GetFilterIndex());
        std::string pattern = position >= 1 ? filters.patterns[position - 1] : std::string();
        std::string path = complete_file_name(chosen[0], pattern, extension.empty() ? nullptr : extension.c_str());
        if ((mode == prompt_save_confirm || mode == prompt_save_versions) && !confirm_overwrite(path.c_str())) {
            wxFileName again(wxString::FromUTF8(path));
            folder = again.GetPath();
            name = again.GetFullName();
            continue;
        }
        int bit = position >= 1 ? filters.bits[position - 1] : -1;
        return scratch_strdup(final_prompt_name(path, mode, bit).c_str());
    }
}
