// The choices of one publication (package kind, options, password, description and the
// files to pack) and the PublishSettings text file that keeps them between sessions.
//
// PublishSettings file, lines ended by LF:
//   1  "PublishSettings"
//   2  version 561
//   3  include_settings,check_2,check_3,check_4
//   4  kind
//   5  option_1,...,option_6
//   6  restrict_b,restrict_a,carried,use_password   (signed numbers)
//   7  the password, or empty (written only when the user agrees)
//   8  the description on one line, or empty
//   9  on: one file name per line, in list order
#pragma once

#include <cstdint>

struct tag_hblk_head;

constexpr int publish_settings_version = 561;

// Package kinds of tag_publish_settings.kind.
constexpr int publish_kind_model = 0;
constexpr int publish_kind_archive = 1;
constexpr int publish_kind_data = 2;

// One file of the list; a name beginning with ">" flags the member.
struct tag_publish_file {
    char *name;
    tag_publish_file *next;
};

// Lives in scratch memory with its texts and list nodes, and goes with it.
struct tag_publish_settings {
    int32_t include_settings;  // 1: pack the program's settings file as the last member
    int32_t check_2, check_3, check_4;
    int32_t kind;              // publish_kind_...
    int32_t option_1, option_2, option_3, option_4, option_5, option_6;
    uint8_t restrict_a;        // restriction level 1 when opened
    uint8_t restrict_b;        // restriction level 3 when opened
    uint8_t carried;           // kept through the file unchanged
    uint8_t use_password;
    char *password;            // null when none
    char *description;         // null when none
    tag_publish_file *files;   // the package itself, the main file, then the further files
};

// A zeroed record in scratch memory.
tag_publish_settings *new_publish_settings();
// Appends name (copied into scratch memory) to the end of the list.
void publish_settings_add_file(tag_publish_settings *record, const char *name);
// Name of list position n (0 the package), or null.
const char *publish_settings_file(const tag_publish_settings *record, int n);
int publish_settings_file_count(const tag_publish_settings *record);

// The record of a PublishSettings file, or null when it cannot be opened, does not start
// with "PublishSettings" or is of another version (no message).
tag_publish_settings *read_publish_settings(const char *path);
// 1 when written; 0 when the file cannot be created or a write failed. The password is
// written only when the record uses it and the user agrees (question 2424).
int write_publish_settings(const tag_publish_settings *record, const char *path);

// Appends the comma-separated names of the text at text_off in store to a non-empty list:
// each trimmed, given the extension of extension_kind unless it has a known one, and
// left out when empty or already listed (compared without regard to case).
void add_listed_files(tag_publish_file *files, tag_hblk_head **store, uint32_t text_off, int extension_kind);
