// A node of a run-configuration tree: a configuration node carries the texts, flags and the
// number that describe one configuration and owns the label rows under it (up to three
// category rows of text rows, and detail rows "caption : value").
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include <wx/string.h>

class wxPelgorRunConfigDataViewModelNode {
public:
    // A configuration: a container labelled with the configuration text, no children.
    wxPelgorRunConfigDataViewModelNode(const wxString &name, const wxString &path, const wxString &textA);
    // A row under parent; it does not add itself to the parent's children.
    wxPelgorRunConfigDataViewModelNode(wxPelgorRunConfigDataViewModelNode *parent, const wxString &label,
                                       bool container);
    // A deep copy without a parent; textK to textM stay empty, the copy is collapsed, and
    // the category links point to the copied rows whose label is a category's.
    wxPelgorRunConfigDataViewModelNode(const wxPelgorRunConfigDataViewModelNode &source);
    wxPelgorRunConfigDataViewModelNode &operator=(const wxPelgorRunConfigDataViewModelNode &) = delete;
    // Destroys the children, last first, each with its subtree.
    ~wxPelgorRunConfigDataViewModelNode();

    // Adds a text row under category 1, 2 or 3, making the category row first when it is
    // missing. An empty text, or another category number, adds nothing.
    void AddToCategory(int category, const wxString &text);
    void AddToCategory1(const wxString &text) { AddToCategory(1, text); }
    void AddToCategory2(const wxString &text) { AddToCategory(2, text); }
    void AddToCategory3(const wxString &text) { AddToCategory(3, text); }
    // Appends the row "caption : value".
    void AddDetail(const wxString &value, const wxString &caption);
    // "caption : " and the text for yes or no.
    static wxString FormatFlag(const wxString &caption, bool flag);
    // Clears every category link to node; the row itself stays a child.
    void RemoveCategoryLink(const wxPelgorRunConfigDataViewModelNode *node);
    // Null when category is not 1, 2 or 3, or its row was not made.
    wxPelgorRunConfigDataViewModelNode *GetCategoryLink(int category) const;

    // Takes ownership of child; an index past the end appends.
    void Insert(wxPelgorRunConfigDataViewModelNode *child, size_t index);
    void Append(wxPelgorRunConfigDataViewModelNode *child);
    size_t GetChildCount() const { return m_children.size(); }
    // index must be below the child count: a larger one is an internal error (null).
    wxPelgorRunConfigDataViewModelNode *GetNthChild(size_t index) const;
    wxPelgorRunConfigDataViewModelNode *GetParent() const { return m_parent; }
    void SetParent(wxPelgorRunConfigDataViewModelNode *parent) { m_parent = parent; }
    bool IsContainer() const { return m_container; }
    // This node and every node below it.
    size_t CountNodes() const;
    // Stores path; an empty name becomes the path's file name without folder and extension.
    void SetFilePath(const wxString &path);
    // The longest label of the visible subtree: each level below counts one "X" more, and
    // a collapsed node shows only its own label. Of equally long labels the first wins.
    wxString GetLongestLabel() const;

    bool GetFlagA() const { return m_flagA; }
    void SetFlagA(bool on) { m_flagA = on; }
    const wxString &GetName() const { return m_name; }
    void SetName(const wxString &text) { m_name = text; }
    const wxString &GetPath() const { return m_path; }
    const wxString &GetLabel() const { return m_label; }
    void SetLabel(const wxString &text) { m_label = text; }
    // The thirteen lettered texts, 'A' to 'M'; any other letter reads empty and sets nothing.
    const wxString &GetText(char letter) const;
    void SetText(char letter, const wxString &text);
    bool GetFlagB() const { return m_flagB; }
    void SetFlagB(bool on) { m_flagB = on; }
    bool GetFlagC() const { return m_flagC; }
    void SetFlagC(bool on) { m_flagC = on; }
    double GetValue() const { return m_value; }
    void SetValue(double value) { m_value = value; }
    bool IsConfigurationRow() const { return m_configurationRow; }
    void SetConfigurationRow(bool on) { m_configurationRow = on; }
    bool GetFlagD() const { return m_flagD; }
    void SetFlagD(bool on) { m_flagD = on; }
    int64_t GetNumber() const { return m_number; }
    void SetNumber(int32_t number) { m_number = number; }
    // Options 0 to 4; any other index reads false and sets nothing.
    bool GetOption(int index) const;
    void SetOption(int index, bool on);
    bool IsExpanded() const { return m_expanded; }
    void SetExpanded(bool on) { m_expanded = on; }

private:
    static constexpr int n_texts = 13;  // textA to textM
    static constexpr int n_copied_texts = 10;  // textK to textM are not copied

    bool m_flagA = false;
    bool m_container = true;
    wxString m_name;
    wxString m_path;
    wxString m_label;
    std::array<wxString, n_texts> m_texts;
    bool m_flagB = false;
    bool m_flagC = false;
    double m_value;
    bool m_configurationRow = true;
    bool m_flagD = false;
    int64_t m_number = 0;
    std::array<bool, 5> m_options{};
    std::array<wxPelgorRunConfigDataViewModelNode *, 3> m_categoryLinks{};
    wxPelgorRunConfigDataViewModelNode *m_parent = nullptr;
    std::vector<wxPelgorRunConfigDataViewModelNode *> m_children;
    bool m_expanded = false;
};
