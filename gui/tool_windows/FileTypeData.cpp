// A file-type entry's extension and description from its kind.
#include "gui/tool_windows/FileTypeData.h"

#include "engine/runtime/file_kinds.h"

FileTypeData::FileTypeData(uint32_t kind, const wxString &label) : m_kind(kind)
{
    if (kind < static_cast<uint32_t>(n_file_kinds)) m_extension = wxString::FromUTF8(file_extension_table[kind]);
    else m_extension = wxS("*");
    m_description = label + wxS(" (*.") + m_extension + wxS(")");
}
