#pragma once

namespace service {

// Every account runs on threads of its own (its session's, its engine's
// network thread and the network stack's), and glibc gives each new thread
// a malloc arena of its own, up to eight per core, each keeping partly used
// heaps of its own. Threads that wait nearly all the time need no more than
// two: this keeps each further account's memory close to what it uses.
// Call it before the accounts' threads start; MALLOC_ARENA_MAX, when set,
// is left to decide.
void limitMallocArenas();

}  // namespace service
