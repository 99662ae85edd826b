// Before a run data file is written (a simulation, a data import, a reference-mode set):
// making sure the file may be written, asking before an existing run is replaced, letting
// the user choose another name when the file cannot be written, and removing the old file
// so that the writer starts afresh.
#pragma once

struct tag_hblk_head;
typedef tag_hblk_head **model_hnd;

// 1 when path is free for writing: a member of the open packaged model gives 0; a loaded
// run of that file is unloaded; an in-memory file of that name is deleted; any other file
// must open for reading and writing (or be creatable); it is kept, since the run replaces
// it only once written whole. 0 when it can be neither opened nor created, with errno
// set to the system's reason (0 for a member of the package).
int prepare_output_file(const char *path);

// Confirms the run data file of the run or data name in *path (the ".ydfx" extension is
// put on it) for model, whose settings keep the name agreed to. quiet never asks: a batch,
// or a caller whose session does not ask (session_asks_before_replacing_run). 0: no such file
// (now free to write) or an in-memory file;
// 1: the existing file was removed, or another name was chosen and prepared (stored in
// *path, a scratch text, relative to the model folder when the file lies in it or below);
// -1: cancelled.
int confirm_run_output_file(model_hnd model, char **path, int quiet);
