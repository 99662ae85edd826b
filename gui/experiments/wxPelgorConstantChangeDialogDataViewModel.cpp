// The rows and the data-view model of the constant-change dialog's tree.
#include "gui/experiments/wxPelgorConstantChangeDialogDataViewModel.h"

#include "gui/experiments/wxPelgorConstantChangeDialog.h"

namespace {
// Backs the tree with heap nodes whose addresses serve as the item ids, so an id is valid only
// while its node lives. The model owns the root rows and each node owns its children, which makes
// deleting a root remove its whole branch. A new node is linked first and announced afterwards, so
// the view's questions about it already find it. An edit is stored in the node and then passed to
// the dialog, which decides where the value goes.
enum { column_name = 0, column_units = 1, column_value = 2, column_spare = 3 };

wxPelgorConstantChangeDialog_Node *node_of(const wxDataViewItem &item)
{
    return static_cast<wxPelgorConstantChangeDialog_Node *>(item.GetID());
}
}  // namespace

wxPelgorConstantChangeDialog_Node::~wxPelgorConstantChangeDialog_Node()
{
    for (auto it = children.rbegin(); it != children.rend(); ++it) delete *it;
}

void wxPelgorConstantChangeDialog_Node::GetValue(wxVariant &variant, unsigned column) const
{
    switch (column) {
    case column_name: variant = name; break;
    case column_units: variant = units; break;
    case column_value: variant = value; break;
    default: break;
    }
}

bool wxPelgorConstantChangeDialog_Node::SetValue(const wxVariant &variant, unsigned column)
{
    // The false result also keeps the model from telling the dialog about an edit that stored
    // nothing.
    if (column != column_value) return false;
    value = variant.GetDouble();
    return true;
}

bool wxPelgorConstantChangeDialog_Node::HasValue(unsigned column) const
{
    // A row with children shows no value, since each element has its own. IsCellEditable uses the
    // same condition.
    if (column == column_value) return children.empty();
    return column == column_name || column == column_units;
}

void wxPelgorConstantChangeDialog_Node::AddChild(wxPelgorConstantChangeDialog_Node *child)
{
    child->parent = this;
    children.push_back(child);
}

// A child "[north]" under "tax" gives "tax[north]", and a root gives its own name. One step up is
// enough for the two levels the dialog builds.
wxString wxPelgorConstantChangeDialog_Node::GetFullName() const { return (parent ? parent->name : wxString()) + name; }

// The model goes when its last reference is dropped, so nobody is left to hear of the removals.
wxPelgorConstantChangeDialogDataViewModel::~wxPelgorConstantChangeDialogDataViewModel() { Clear(false); }

wxString wxPelgorConstantChangeDialogDataViewModel::GetColumnType(unsigned column) const
{
    switch (column) {
    case column_value: return wxS("double");
    case column_spare: return wxS("long");
    case column_name:
    case column_units: return wxS("string");
    default: wxFAIL_MSG("no such column"); return wxS("string");
    }
}

void wxPelgorConstantChangeDialogDataViewModel::GetValue(wxVariant &variant, const wxDataViewItem &item,
                                                         unsigned column) const
{
    if (wxPelgorConstantChangeDialog_Node *node = node_of(item)) node->GetValue(variant, column);
}

bool wxPelgorConstantChangeDialogDataViewModel::HasValue(const wxDataViewItem &item, unsigned column) const
{
    wxPelgorConstantChangeDialog_Node *node = node_of(item);
    return node && node->HasValue(column);
}

bool wxPelgorConstantChangeDialogDataViewModel::SetValue(const wxVariant &variant, const wxDataViewItem &item,
                                                         unsigned column)
{
    wxPelgorConstantChangeDialog_Node *node = node_of(item);
    // Editability is checked before the node is touched, so a refused edit leaves its value as it
    // was.
    if (!node || !node->IsCellEditable(column) || !node->SetValue(variant, column)) return false;
    if (m_dialog) m_dialog->OnValueChanged(node->GetFullName(), node->slot, node->value);
    return true;
}

wxDataViewItem wxPelgorConstantChangeDialogDataViewModel::GetParent(const wxDataViewItem &item) const
{
    wxPelgorConstantChangeDialog_Node *node = node_of(item);
    // An item with a null id is how wxDataViewModel names the invisible root, so root rows answer
    // with that.
    return wxDataViewItem(node ? node->parent : nullptr);
}

bool wxPelgorConstantChangeDialogDataViewModel::IsContainer(const wxDataViewItem &item) const
{
    wxPelgorConstantChangeDialog_Node *node = node_of(item);
    return node && node->IsContainer();
}

unsigned wxPelgorConstantChangeDialogDataViewModel::GetChildren(const wxDataViewItem &item,
                                                                wxDataViewItemArray &children) const
{
    wxPelgorConstantChangeDialog_Node *node = node_of(item);
    // The invisible root arrives as a null node and stands for the top rows.
    const auto &rows = node ? node->children : m_roots;
    for (wxPelgorConstantChangeDialog_Node *row : rows) children.Add(wxDataViewItem(row));
    return static_cast<unsigned>(rows.size());
}

void wxPelgorConstantChangeDialogDataViewModel::Clear(bool notify)
{
    while (!m_roots.empty()) {
        wxPelgorConstantChangeDialog_Node *last = m_roots.back();
        // The row leaves the list before the view is told and is freed only afterwards. The view
        // then no longer finds it among the children, while the id in the notice still points to a
        // live node.
        m_roots.pop_back();
        if (notify) ItemDeleted(wxDataViewItem(nullptr), wxDataViewItem(last));
        delete last;
    }
}

void wxPelgorConstantChangeDialogDataViewModel::AddRootNode(wxPelgorConstantChangeDialog_Node *node)
{
    m_roots.push_back(node);
    ItemAdded(wxDataViewItem(nullptr), wxDataViewItem(node));
}

void wxPelgorConstantChangeDialogDataViewModel::AddChildNode(wxPelgorConstantChangeDialog_Node *parent,
                                                             wxPelgorConstantChangeDialog_Node *node)
{
    // The first child turns the parent into a container and takes its value cell away.
    parent->AddChild(node);
    ItemAdded(wxDataViewItem(parent), wxDataViewItem(node));
}
