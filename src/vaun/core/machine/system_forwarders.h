// The entry points through which the sound library, the video player and the joystick code reach
// the system layer.
#pragma once

#include "vaun/core/algorithms/sort.h"
#include "vaun/core/threads/critsect.h"
#include "vaun/core/threads/event.h"
#include "vaun/core/threads/thread.h"
#include "vaun/core/timing/sync_task.h"
#include "vaun/core/timing/timer.h"

inline constexpr auto& SYSW_critcreate = CRITSECT_create;
inline constexpr auto& SYSW_critenter = CRITSECT_enter;
inline constexpr auto& SYSW_critleave = CRITSECT_leave;
inline constexpr auto& SYSW_critdestroy = CRITSECT_destroy;

inline constexpr auto& SYSW_threadinit = THREAD_init;
inline constexpr auto& SYSW_threadcreate = THREAD_create;
inline constexpr auto& SYSW_threadcreatewithdata = THREAD_createwithdata;
inline constexpr auto& SYSW_threadkill = THREAD_kill;
inline constexpr auto& SYSW_threadexit = THREAD_exit;
inline constexpr auto& SYSW_sleep = THREAD_sleep;
inline constexpr auto& SYSW_sleepticks = THREAD_sleepticks;
inline constexpr auto& SYSW_threadiscurrent = THREAD_iscurrent;
inline constexpr auto& SYSW_threadgetpriority = THREAD_getpriority;
inline constexpr auto& SYSW_threadsetpriority = THREAD_setpriority;

inline constexpr auto& SYSW_eventcreate = EVENT_create;
inline constexpr auto& SYSW_eventset = EVENT_set;
inline constexpr auto& SYSW_eventtest = EVENT_test;
inline constexpr auto& SYSW_eventwait = EVENT_wait;
inline constexpr auto& SYSW_eventwaitticks = EVENT_waitticks;
inline constexpr auto& SYSW_eventwaitany = EVENT_waitany;
inline constexpr auto& SYSW_eventdestroy = EVENT_destroy;

inline constexpr auto& SYSW_taskadd = SYNCTASK_add;
inline constexpr auto& SYSW_taskremove = SYNCTASK_remove;
inline constexpr auto& SYSW_taskpoll = SYNCTASK_poll;

inline constexpr auto& SYSW_addtickhook = TIMER_addtickhook;
inline constexpr auto& SYSW_removetickhook = TIMER_removetickhook;
inline constexpr auto& SYSW_ticks = TIMER_ticks;

inline constexpr auto& SYSW_sortpairs = SYS_shellsortpairs;
