// The tree model of the syntax-error list's data-view control: one row per shown record,
// its continuation lines as child rows. An item is the address of a record the model
// owns; items stay valid until the model is cleared.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include <wx/dataview.h>

#include "gui/app_support/error_record.h"

class wxPelgorSyntaxErrorListModel : public wxDataViewModel {
public:
    unsigned int GetColumnCount() const override { return 5; }
    wxString GetColumnType(unsigned int column) const override;
    void GetValue(wxVariant &variant, const wxDataViewItem &item, unsigned int column) const override;
    bool SetValue(const wxVariant &variant, const wxDataViewItem &item, unsigned int column) override;
    wxDataViewItem GetParent(const wxDataViewItem &item) const override;
    bool IsContainer(const wxDataViewItem &item) const override;
    // a record with continuation lines still shows its number, prefix and message
    bool HasContainerColumns(const wxDataViewItem &) const override { return true; }
    unsigned int GetChildren(const wxDataViewItem &item, wxDataViewItemArray &children) const override;

    // Appends a copy numbered number; the new count of top-level rows.
    size_t AddRecord(int64_t number, const PELGOR_ERROR_STRUCT &record);
    // Forgets every row; the caller tells the control (Cleared).
    void Clear();
    size_t GetCount() const { return m_records.size(); }
    static PELGOR_ERROR_STRUCT *RecordOf(const wxDataViewItem &item)
    {
        return static_cast<PELGOR_ERROR_STRUCT *>(item.GetID());
    }
    // The top-level record a row stands for: itself, or the record a continuation row
    // belongs to; null for an item of no row.
    const PELGOR_ERROR_STRUCT *TopRecordOf(const wxDataViewItem &item) const;
    // The text a cell shows.
    static wxString CellText(const PELGOR_ERROR_STRUCT &record, unsigned int column);

private:
    // heap copies: their addresses, and those of their children, never move
    std::vector<std::unique_ptr<PELGOR_ERROR_STRUCT>> m_records;
    std::unordered_map<const PELGOR_ERROR_STRUCT *, PELGOR_ERROR_STRUCT *> m_parentOf;
    void MapChildren(PELGOR_ERROR_STRUCT *record);
};
