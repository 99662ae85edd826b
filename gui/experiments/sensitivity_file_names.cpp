// The sensitivity names of the model settings, and writing a set-up file safely.
#include "gui/experiments/sensitivity_file_names.h"

#include <cstdio>
#include <string>

#include <wx/filefn.h>
#include <wx/filename.h>

#include "engine/files/settings_record.h"
#include "engine/sim/run_driver.h"

namespace {
// room for a slightly longer name to be stored in place
constexpr uint32_t name_spare = 10;

// The member pointer picks which name of the run request to read, so both getters share one set of
// null checks.
wxString request_text(model_hnd model, uint32_t tag_run_request::*field)
{
    tag_model_settings *s = settings_of(model);
    tag_run_request *request = model_run_request(model);
    if (!s || !request) return wxString();
    const char *text = settings_heap_text(s, request->*field);
    return wxString::FromUTF8(text ? text : "");
}

void set_request_text(model_hnd model, uint32_t tag_run_request::*field, const wxString &name)
{
    tag_model_settings *s = settings_of(model);
    tag_run_request *request = model_run_request(model);
    if (!s || !request) return;
    // The field holds an offset into the settings heap, so its address is passed for the call to
    // update it.
    set_settings_text(s, &(request->*field), name.utf8_str(), name_spare);
}
}  // namespace

wxString GetSensitivityControlName(model_hnd model) { return request_text(model, &tag_run_request::sens_control); }
wxString GetSensitivitySaveListName(model_hnd model) { return request_text(model, &tag_run_request::sens_save_list); }

void SetSensitivityControlName(model_hnd model, const wxString &name)
{
    set_request_text(model, &tag_run_request::sens_control, name);
}

void SetSensitivitySaveListName(model_hnd model, const wxString &name)
{
    set_request_text(model, &tag_run_request::sens_save_list, name);
}

wxString PathInFolder(const wxString &name, const wxString &folder)
{
    wxFileName file(name);
    // An empty name has to stay empty; made absolute, it would turn into the folder's own path.
    if (name.empty() || file.IsAbsolute() || folder.empty()) return name;
    file.MakeAbsolute(folder);
    return file.GetFullPath();
}

bool WriteFileBeside(const wxString &path, const std::function<bool(FILE *)> &write)
{
    // Being in the same folder keeps the rename below on one volume.
    wxString beside = path + wxS(".new~");
    FILE *f = fopen(beside.utf8_str(), "wb");
    if (!f) return false;
    bool ok = write(f);
    // The file is closed even when write failed. Buffered data may reach the disk only now, so a
    // full disk can first show up as a failing fclose.
    ok = fclose(f) == 0 && ok;
    if (ok) ok = wxRenameFile(beside, path, true);
    // Reached after a failed write, close or rename, so no partial file stays behind.
    if (!ok) wxRemoveFile(beside);
    return ok;
}
