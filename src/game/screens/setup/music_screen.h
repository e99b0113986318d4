// Which of the five songs may play.
#pragma once

void MUSIC_Enter();
