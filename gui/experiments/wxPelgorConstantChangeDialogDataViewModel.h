// The tree of the constant-change dialog: one row per constant and, for a subscripted
// one, a row per element; columns name, units and value, the value editable on rows
// without children.
#pragma once

#include <cstdint>
#include <vector>

#include <wx/dataview.h>

class wxPelgorConstantChangeDialog;

class wxPelgorConstantChangeDialog_Node {
public:
    virtual ~wxPelgorConstantChangeDialog_Node();
    virtual void GetValue(wxVariant &variant, unsigned column) const;
    // Only the value column takes a value.
    virtual bool SetValue(const wxVariant &variant, unsigned column);
    virtual bool HasValue(unsigned column) const;
    bool IsCellEditable(unsigned column) const { return column == 2 && children.empty(); }
    bool IsContainer() const { return !children.empty(); }
    void AddChild(wxPelgorConstantChangeDialog_Node *child);
    // The parent's name followed directly by this row's (an element's "[...]").
    wxString GetFullName() const;

    bool expanded = false;
    wxString name;
    wxString units;
    double value = 0;
    int64_t slot = 0;
    wxPelgorConstantChangeDialog_Node *parent = nullptr;
    std::vector<wxPelgorConstantChangeDialog_Node *> children;  // owned
};

class wxPelgorConstantChangeDialogDataViewModel : public wxDataViewModel {
public:
    explicit wxPelgorConstantChangeDialogDataViewModel(wxPelgorConstantChangeDialog *dialog) : m_dialog(dialog) {}
    ~wxPelgorConstantChangeDialogDataViewModel() override;

    unsigned GetColumnCount() const override { return 3; }
    wxString GetColumnType(unsigned column) const override;
    void GetValue(wxVariant &variant, const wxDataViewItem &item, unsigned column) const override;
    bool HasValue(const wxDataViewItem &item, unsigned column) const override;
    bool SetValue(const wxVariant &variant, const wxDataViewItem &item, unsigned column) override;
    bool IsEnabled(const wxDataViewItem &, unsigned) const override { return true; }
    wxDataViewItem GetParent(const wxDataViewItem &item) const override;
    bool IsContainer(const wxDataViewItem &item) const override;
    bool HasContainerColumns(const wxDataViewItem &) const override { return true; }
    unsigned GetChildren(const wxDataViewItem &item, wxDataViewItemArray &children) const override;

    // Removes every row, last first; with notify the tree hears of each removal.
    void Clear(bool notify);
    void AddRootNode(wxPelgorConstantChangeDialog_Node *node);
    void AddChildNode(wxPelgorConstantChangeDialog_Node *parent, wxPelgorConstantChangeDialog_Node *node);
    const std::vector<wxPelgorConstantChangeDialog_Node *> &GetRoots() const { return m_roots; }

private:
    std::vector<wxPelgorConstantChangeDialog_Node *> m_roots;  // owned
    wxPelgorConstantChangeDialog *m_dialog;
};
