// One entry of the file types a text-editor tool can open: its file kind (an index of the
// file-extension table, or all files), its extension and the description the list shows.
#pragma once

#include <cstdint>

#include <wx/string.h>

// The kind that stands for every file: one past the extension table.
constexpr uint32_t file_type_all_files = 51;

class FileTypeData {
public:
    // label: the description's first part; " (*.<extension>)" follows it.
    FileTypeData(uint32_t kind, const wxString &label);

    const wxString &GetDescription() const { return m_description; }
    uint32_t GetFileType() const { return m_kind; }
    // "*." and the extension: "*.*" for all files.
    wxString GetFileMask() const { return wxS("*.") + m_extension; }

private:
    wxString m_extension;
    wxString m_description;
    uint32_t m_kind;
};
