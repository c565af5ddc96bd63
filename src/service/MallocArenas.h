#pragma once

namespace service {

// glibc gives threads that allocate malloc arenas of their own, up to eight
// per core, and keeps each arena's partly used heaps for good. The service
// runs every account on its main thread, with its network host there and
// Qt's HTTP thread beside it (the start-up check adds a network thread of
// its own while it runs): a few threads that wait nearly all the time need
// no more than two arenas. Call it before any other thread starts;
// MALLOC_ARENA_MAX, when set, is left to decide.
void limitMallocArenas();

}  // namespace service
