// The struxel library outside its window: where its files are, which model file a struxel
// variable's comment names, and the bookmarks kept in the settings file.
#pragma once

#include <map>
#include <string>

// The index model of every library, and the guide beside it.
constexpr char struxel_index_file[] = "Struxel.mdl";
constexpr char struxel_guide_file[] = "struxel.pdf";

// file inside folder: a "/" between them when folder does not end in one, and every
// backslash of file turned into "/" (libraries written elsewhere name files with them).
std::string struxel_folder_file(const std::string &folder, const std::string &file);

// The model file a struxel variable's comment names: the comment, its blanks collapsed,
// starts with "#" and a second "#" closes the file name (what follows is a description).
// false for any other comment, which is a description to show.
bool struxel_comment_file(const std::string &comment, std::string *file);

// Bookmark name to file, in name order.
using struxel_bookmarks = std::map<std::string, std::string>;

// The pairs StruxelBookMark_Name<i> / StruxelBookMark_File<i> of the settings file, from 0 up
// to the first pair with a missing or empty value; empty when the file cannot be read.
struxel_bookmarks read_struxel_bookmarks();
// Writes the bookmarks as pairs 0, 1, ... and removes the pair after the last, so a removed
// bookmark cannot come back from an older, longer list. false (nothing written) when the
// settings file cannot be read.
bool write_struxel_bookmarks(const struxel_bookmarks &bookmarks);
