// The dialog, over the button configuration, that chooses, creates and deletes players' profiles.
#pragma once

void USERLOG_Enter();
