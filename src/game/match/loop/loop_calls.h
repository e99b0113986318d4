// What the match loop calls above itself: the in-game interface and the front end's loop. Their
// owners fill the entries at start-up (GAME_LoopCalls().pause_menu = ...), before the first match;
// the loop skips an empty entry. Game thread.
#pragma once

struct MatchLoopCalls {
  // The captions over the match: started once the match's resources are loaded, stopped before
  // they are freed.
  void (*overlay_init)();
  void (*overlay_shutdown)();
  // The pause menu over the suspended match; returns when the match goes on or is to end.
  void (*pause_menu)();
  // The automatic instant replay of the last moments; returns when it is over and the match
  // state is back.
  void (*instant_replay)();
  // The front end's loop: runs the screens until the front end is told to stop.
  void (*frontend_loop)();
  // A caption's value and text (null keeps the text).
  void (*overlay_value)(int id, int value, const char* text);

  // A network game: when the match starts and when it stops; after each tick (the checks of the
  // two machines' matches); once a pass (the two machines meet when their matches went apart, and
  // a lost game is left); and the barrier at which both wait for each other when play starts or
  // goes on.
  void (*network_start)();
  void (*network_stop)();
  void (*network_tick)();
  void (*network_pass)();
  void (*wait_for_remote)();
};
MatchLoopCalls& GAME_LoopCalls();
