// The folder for scratch files, kovtemp, and four lists of the files to delete from it.
#pragma once

#include <span>

// In the current folder. Until it has succeeded the other calls do nothing.
bool tempdir_create();

// "kovtemp\file", or an empty text.
char* tempdir_path(std::span<char> out, const char* file);

// Adds a path to list 0 to 3; false when it could not be written.
bool tempdir_addfile(const char* name, int list);

// Deletes those files of the list that lie inside the folder, then the list.
void tempdir_clear(int list);

// Clears every list and removes the folders. For SYS_atexit and the crash handler.
void tempdir_exithandler();
