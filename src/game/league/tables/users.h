// USERS: the profiles of the human players.
#pragma once

#include "game/league/engine.h"
#include "game/league/tables/stat_text.h"
#include "game/state/user.h"

enum UserSort { kUsersUnsorted = 0, kUsersByName = 1, kUsersByFirstStat = 3, kUsersById = 38 };

void se_users_open();
void se_users_close();

int se_users_count();
int se_users_goto(int n);
int se_users_position();
int se_users_seek(int16_t user_id);
void se_users_read(SEUSER* out, int count);
void se_users_read_record(SEUSER* out);

int se_users_sort(int column, int descending);
void se_users_get_sort(int* column, int* descending);

int16_t se_users_next_id();
// Appends a profile whose id is kNoUser. Answers the profile's id.
int16_t se_users_write_record(const SEUSER* user);
// 1 if there was such a profile. Goes to the top.
int se_users_delete(int16_t user_id);

const char* se_users_header(int id);
league::StatValue se_users_text(int id, const SEUSER* user, char* out, int length);
