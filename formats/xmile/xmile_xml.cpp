// Access to a loaded XMILE document for the readers.
#include "formats/xmile/xmile_xml.h"

#include <strings.h>

namespace {

// Shared filter of the two walkers below. Elements and comments pass at once; node kinds that no
// test here names, such as declarations, fall through to false.
bool visited(const xml_node *node)
{
    if (node->ToElement() || node->ToComment()) return true;
    if (const tinyxml2::XMLText *text = node->ToText()) {
        const char *value = text->Value();
        // Tested before the scan, so a CDATA section counts even when it is blank or empty.
        if (text->CData()) return true;
        for (; value && *value; value++)
            if (*value != ' ' && *value != '\t' && *value != '\n' && *value != '\r') return true;
    }
    return false;
}

}  // namespace

const xml_node *xml_first_child(const xml_node *node)
{
    const xml_node *child = node ? node->FirstChild() : nullptr;
    while (child && !visited(child)) child = child->NextSibling();
    return child;
}

const xml_node *xml_next(const xml_node *node)
{
    const xml_node *next = node ? node->NextSibling() : nullptr;
    while (next && !visited(next)) next = next->NextSibling();
    return next;
}

std::string xml_name(const xml_node *node)
{
    if (!node) return "";
    // Comments and text go first because their Value() is their content, not a name.
    if (node->ToComment()) return "comment";
    if (node->ToText()) return "text";
    const char *name = node->Value();
    return name ? name : "";
}

bool equal_nocase(const std::string &a, const char *b) { return strcasecmp(a.c_str(), b) == 0; }

// A null node matches nothing, not even an empty name.
bool xml_is(const xml_node *node, const char *name) { return node && equal_nocase(xml_name(node), name); }

// Goes through the raw children, not xml_first_child, so a blank text node also ends the search.
// Pieces are not joined: text "a", an element, then text "c" gives "a".
std::string xml_content(const xml_node *node)
{
    if (!node) return "";
    for (const xml_node *child = node->FirstChild(); child; child = child->NextSibling())
        if (const tinyxml2::XMLText *text = child->ToText()) return text->Value() ? text->Value() : "";
    return "";
}

std::string xml_attribute(const xml_node *node, const char *name)
{
    // Null for comments and text, which therefore give an empty string, just as an absent
    // attribute does.
    const tinyxml2::XMLElement *element = node ? node->ToElement() : nullptr;
    const char *value = element ? element->Attribute(name) : nullptr;
    return value ? value : "";
}
