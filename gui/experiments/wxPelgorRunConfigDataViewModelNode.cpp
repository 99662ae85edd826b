// The run-configuration tree node: construction, deep copy, the category and detail rows,
// and the node's accessors.
#include "gui/experiments/wxPelgorRunConfigDataViewModelNode.h"

#include <algorithm>

#include <wx/debug.h>
#include <wx/filename.h>

#include "engine/runtime/gv.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/message_maps.h"

namespace {

// Builds, copies, searches and measures a tree in which each node owns its children through raw
// pointers and deletes them with itself. A node's category links are extra, non-owning pointers to
// some of those children, so they have to be kept in step with the child list. Most walks, such as
// copying, counting and measuring, recurse through the children.
constexpr long category_keys[3] = {key_run_config_category_1, key_run_config_category_2,
                                   key_run_config_category_3};

// 'A' gives 0, 'C' gives 2 and 'M' gives 12; 'N' or a small 'c' gives -1, which the callers treat
// as no text.
int text_index(char letter) { return letter >= 'A' && letter <= 'M' ? letter - 'A' : -1; }

}  // namespace

wxPelgorRunConfigDataViewModelNode::wxPelgorRunConfigDataViewModelNode(const wxString &name, const wxString &path,
                                                                       const wxString &textA)
    : m_name(name), m_path(path), m_label(GetMessageText(key_run_config_label)), m_value(missing_value)
{
    m_texts[0] = textA;
}

wxPelgorRunConfigDataViewModelNode::wxPelgorRunConfigDataViewModelNode(wxPelgorRunConfigDataViewModelNode *parent,
                                                                       const wxString &label, bool container)
    : m_container(container), m_label(label), m_value(missing_value), m_configurationRow(false), m_parent(parent)
{
}

// The source's category links are not copied, as they point to the source's own rows; the body
// finds the matching copies by label.
wxPelgorRunConfigDataViewModelNode::wxPelgorRunConfigDataViewModelNode(const wxPelgorRunConfigDataViewModelNode &source)
    : m_flagA(source.m_flagA),
      m_container(source.m_container),
      m_name(source.m_name),
      m_path(source.m_path),
      m_label(source.m_label),
      m_flagB(source.m_flagB),
      m_flagC(source.m_flagC),
      m_value(source.m_value),
      m_configurationRow(source.m_configurationRow),
      m_flagD(source.m_flagD),
      m_number(source.m_number),
      m_options(source.m_options)
{
    for (int i = 0; i < n_copied_texts; i++) m_texts[i] = source.m_texts[i];
    // Labels are compared, ignoring case, with the category texts in the present language.
    for (const wxPelgorRunConfigDataViewModelNode *child : source.m_children) {
        // This constructor calls itself for the child and so copies its whole subtree. The new
        // child has no parent until it is set below.
        auto *copy = new wxPelgorRunConfigDataViewModelNode(*child);
        // a later row with a category's label wins the link
        for (int k = 0; k < 3; k++)
            if (copy->m_label.IsSameAs(GetMessageText(category_keys[k]), false)) m_categoryLinks[k] = copy;
        copy->m_parent = this;
        m_children.push_back(copy);
    }
}

wxPelgorRunConfigDataViewModelNode::~wxPelgorRunConfigDataViewModelNode()
{
    // Each delete runs this destructor for the child's own subtree. A node does not remove itself
    // from its parent's list, so a child still listed there must not be deleted separately.
    while (!m_children.empty()) {
        delete m_children.back();
        m_children.pop_back();
    }
}

void wxPelgorRunConfigDataViewModelNode::AddToCategory(int category, const wxString &text)
{
    // Tested before the category row is made, so an empty text never leaves an empty category
    // behind.
    if (text.empty() || category < 1 || category > 3) return;
    // A reference to the link itself, so that assigning the new row below also records it for the
    // next call.
    wxPelgorRunConfigDataViewModelNode *&row = m_categoryLinks[category - 1];
    if (!row) {
        // the label is the category's text of the moment: a copy after a change of
        // language no longer finds it
        row = new wxPelgorRunConfigDataViewModelNode(this, GetMessageText(category_keys[category - 1]), true);
        // Category rows stand in the order of first use, not by number: a text for category 3
        // followed by one for category 1 puts row 3 first.
        m_children.push_back(row);
    }
    row->m_children.push_back(new wxPelgorRunConfigDataViewModelNode(row, text, false));
}

void wxPelgorRunConfigDataViewModelNode::AddDetail(const wxString &value, const wxString &caption)
{
    // The value is the first argument but is shown last: "10" with the caption "Runs" gives "Runs
    // : 10".
    m_children.push_back(new wxPelgorRunConfigDataViewModelNode(this, caption + wxS(" : ") + value, false));
}

wxString wxPelgorRunConfigDataViewModelNode::FormatFlag(const wxString &caption, bool flag)
{
    return caption + wxS(" : ") + GetMessageText(flag ? key_run_config_yes : key_run_config_no);
}

void wxPelgorRunConfigDataViewModelNode::RemoveCategoryLink(const wxPelgorRunConfigDataViewModelNode *node)
{
    // Needed before a linked row is destroyed, as AddToCategory would otherwise add to the dead
    // row. Once the link is cleared, the next text makes a new row.
    for (wxPelgorRunConfigDataViewModelNode *&link : m_categoryLinks)
        if (link == node) link = nullptr;
}

wxPelgorRunConfigDataViewModelNode *wxPelgorRunConfigDataViewModelNode::GetCategoryLink(int category) const
{
    return category >= 1 && category <= 3 ? m_categoryLinks[category - 1] : nullptr;
}

void wxPelgorRunConfigDataViewModelNode::Insert(wxPelgorRunConfigDataViewModelNode *child, size_t index)
{
    // With three children an index of 9 is cut to 3, the end. The child's parent pointer is not
    // changed; that is left to SetParent.
    m_children.insert(m_children.begin() + static_cast<std::ptrdiff_t>(std::min(index, m_children.size())), child);
}

void wxPelgorRunConfigDataViewModelNode::Append(wxPelgorRunConfigDataViewModelNode *child)
{
    // The child must not be in another node's list as well, because both would delete it.
    m_children.push_back(child);
}

wxPelgorRunConfigDataViewModelNode *wxPelgorRunConfigDataViewModelNode::GetNthChild(size_t index) const
{
    wxCHECK_MSG(index < m_children.size(), nullptr, "child index out of range");
    return m_children[index];
}

size_t wxPelgorRunConfigDataViewModelNode::CountNodes() const
{
    // Starts at 1 for the node itself: a configuration with one detail row and a category row of
    // two texts counts 1 + 1 + 3 = 5.
    size_t n = 1;
    for (const wxPelgorRunConfigDataViewModelNode *child : m_children) n += child->CountNodes();
    return n;
}

void wxPelgorRunConfigDataViewModelNode::SetFilePath(const wxString &path)
{
    m_path = path;
    // A name that is already set stays when the path changes; otherwise "runs/base.cfg" gives
    // "base".
    if (m_name.empty()) m_name = wxFileName(path).GetName();
}

wxString wxPelgorRunConfigDataViewModelNode::GetLongestLabel() const
{
    wxString longest = m_label;
    if (!m_expanded) return longest;
    for (const wxPelgorRunConfigDataViewModelNode *child : m_children) {
        // The added "X" allows for the indentation of a level. Under an expanded "Config" (6), a
        // collapsed child "Run" counts 4 and loses; if it is expanded with a row "Length", that
        // row counts 6 + 2 = 8 and wins. Lengths are in characters, not pixels.
        wxString label = child->GetLongestLabel() + wxS("X");
        if (label.length() > longest.length()) longest = label;
    }
    return longest;
}

const wxString &wxPelgorRunConfigDataViewModelNode::GetText(char letter) const
{
    // Static because the method returns a reference, which has to outlive the call.
    static const wxString none;
    int i = text_index(letter);
    return i < 0 ? none : m_texts[static_cast<size_t>(i)];
}

void wxPelgorRunConfigDataViewModelNode::SetText(char letter, const wxString &text)
{
    if (int i = text_index(letter); i >= 0) m_texts[static_cast<size_t>(i)] = text;
}

bool wxPelgorRunConfigDataViewModelNode::GetOption(int index) const
{
    return index >= 0 && index < static_cast<int>(m_options.size()) && m_options[static_cast<size_t>(index)];
}

void wxPelgorRunConfigDataViewModelNode::SetOption(int index, bool on)
{
    if (index >= 0 && index < static_cast<int>(m_options.size())) m_options[static_cast<size_t>(index)] = on;
}
