// The plays of the match, from "plays.bin". Game thread.
#pragma once

// Reads the file into PLAYTABLES. A missing file, or one of another size or with a set, step or
// holder out of its range, changes nothing and gives false: the teams then run no called plays. A
// file that is there and refused is named.
bool PLAYTABLES_Load();
