// The few operations the XMILE readers need on a loaded XML document: children in
// document order (comments and non-blank text are children named "comment" and "text"),
// element names compared without regard to case, attributes by exact name, content.
#pragma once

#include <tinyxml2.h>

#include <string>

using xml_node = tinyxml2::XMLNode;

// The first child, or the next sibling, that a reader visits; null when there is none.
// Blank text, declarations and document types are not visited.
const xml_node *xml_first_child(const xml_node *node);
const xml_node *xml_next(const xml_node *node);
// "comment" for a comment, "text" for text, else the element's name.
std::string xml_name(const xml_node *node);
// True when the node's name equals name without regard to case.
bool xml_is(const xml_node *node, const char *name);
// The text of the first text or CDATA child; empty when there is none.
std::string xml_content(const xml_node *node);
// The attribute's value (name matched exactly); empty when absent.
std::string xml_attribute(const xml_node *node, const char *name);
// True when the node has any child that a reader would visit.
inline bool xml_has_children(const xml_node *node) { return xml_first_child(node) != nullptr; }
bool equal_nocase(const std::string &a, const char *b);
