// The syntax-error list's tree model.
#include "gui/equations/wxPelgorSyntaxErrorListModel.h"

// Serves the list's rows straight from the records it holds: an item's id is a record's address,
// and the item with a null id is the invisible root. AddRecord stores a copy, then MapChildren
// enters each of its descendants in m_parentOf. GetChildren goes down through the records, while
// GetParent and TopRecordOf go up through that map. A top-level record has no entry there, and
// that absence is what marks it.
wxString wxPelgorSyntaxErrorListModel::GetColumnType(unsigned int column) const
{
    wxASSERT(column < 5);
    return wxS("string");
}

wxString wxPelgorSyntaxErrorListModel::CellText(const PELGOR_ERROR_STRUCT &record, unsigned int column)
{
    // The casts fit each value to its format specifier, whatever the fixed-width types are on the
    // platform. A record not flagged top_level leaves its number cell blank.
    switch (column) {
    case 0: return record.top_level ? wxString::Format(wxS("%lld"), static_cast<long long>(record.row_number)) : wxString();
    case 1: return wxString::FromUTF8(record.prefix);
    case 2: return wxString::FromUTF8(record.message);
    case 3: return wxString::Format(wxS("%llu"), static_cast<unsigned long long>(record.line_number));
    case 4: return wxString::Format(wxS("%lu"), static_cast<unsigned long>(record.symbol));
    default: return wxString();
    }
}

void wxPelgorSyntaxErrorListModel::GetValue(wxVariant &variant, const wxDataViewItem &item, unsigned int column) const
{
    const PELGOR_ERROR_STRUCT *record = RecordOf(item);
    // For the root or a column past the last one, the variant stays as the caller passed it.
    if (!record || column >= 5) return;
    variant = CellText(*record, column);
}

bool wxPelgorSyntaxErrorListModel::SetValue(const wxVariant &variant, const wxDataViewItem &item, unsigned int column)
{
    PELGOR_ERROR_STRUCT *record = RecordOf(item);
    if (!record) return false;
    switch (column) {
    case 0: record->row_number = variant.GetLong(); return true;
    case 1: record->prefix = variant.GetString().utf8_string(); return true;
    case 2: record->message = variant.GetString().utf8_string(); return true;
    case 3: record->line_number = static_cast<uint64_t>(variant.GetLong()); return true;
    // Only the low 32 bits are kept, so 4294967297 is stored as 1.
    case 4: record->symbol = static_cast<uint32_t>(variant.GetLongLong().GetValue() & 0xFFFFFFFFu); return true;
    default: return false;
    }
}

wxDataViewItem wxPelgorSyntaxErrorListModel::GetParent(const wxDataViewItem &item) const
{
    auto found = m_parentOf.find(RecordOf(item));
    // The root and the top-level records both miss the map and get the invalid item, which the
    // control takes as the root.
    return found == m_parentOf.end() ? wxDataViewItem() : wxDataViewItem(found->second);
}

bool wxPelgorSyntaxErrorListModel::IsContainer(const wxDataViewItem &item) const
{
    const PELGOR_ERROR_STRUCT *record = RecordOf(item);
    // The root has to count as a container, or the control would not ask for the top rows.
    return !record || record->HasChildren();
}

unsigned int wxPelgorSyntaxErrorListModel::GetChildren(const wxDataViewItem &item, wxDataViewItemArray &children) const
{
    PELGOR_ERROR_STRUCT *record = RecordOf(item);
    if (!record) {
        for (const auto &top : m_records) children.Add(wxDataViewItem(top.get()));
        return static_cast<unsigned int>(m_records.size());
    }
    for (PELGOR_ERROR_STRUCT &child : record->children) children.Add(wxDataViewItem(&child));
    return static_cast<unsigned int>(record->children.size());
}

void wxPelgorSyntaxErrorListModel::MapChildren(PELGOR_ERROR_STRUCT *record)
{
    // The loop variable must be a reference, because the map keys the address of the stored
    // element and not of a copy.
    for (PELGOR_ERROR_STRUCT &child : record->children) {
        m_parentOf[&child] = record;
        MapChildren(&child);
    }
}

size_t wxPelgorSyntaxErrorListModel::AddRecord(int64_t number, const PELGOR_ERROR_STRUCT &record)
{
    // The copy comes before the mapping, since the map has to hold addresses inside the model's
    // own record and not inside the caller's.
    m_records.push_back(std::make_unique<PELGOR_ERROR_STRUCT>(record));
    m_records.back()->row_number = number;
    MapChildren(m_records.back().get());
    return m_records.size();
}

void wxPelgorSyntaxErrorListModel::Clear()
{
    // Map and records go together: an entry left behind could match a later record allocated at
    // the same address and give it a false parent.
    m_parentOf.clear();
    m_records.clear();
}

const PELGOR_ERROR_STRUCT *wxPelgorSyntaxErrorListModel::TopRecordOf(const wxDataViewItem &item) const
{
    const PELGOR_ERROR_STRUCT *record = RecordOf(item);
    if (!record) return nullptr;
    // Climbs until a record has no parent entry. For C under B under A, it steps from C to B to A,
    // finds no entry for A and returns A.
    for (auto found = m_parentOf.find(record); found != m_parentOf.end(); found = m_parentOf.find(record))
        record = found->second;
    return record;
}
