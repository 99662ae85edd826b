// The text line of an on-sketch control: its settings part (the variable, file, address or
// range it works with, as typed), the link separator, and its display part (caption or
// items, line breaks stored as "|<<NnN>>|"); and the items a choice or list shows.
#pragma once

#include <string>
#include <vector>

// Splits a stored text line at its first link separator; a line without one is all
// settings part and has an empty display part. Line breaks stay stored.
void split_control_text(const std::string &line, std::string *settings, std::string *display);

// The items of a display part, one per line in order: empty lines give none, blanks stay.
std::vector<std::string> control_list_items(const std::string &display);
