/*
 * Caps glibc at two malloc arenas unless MALLOC_ARENA_MAX already decides.
 */
#include "service/MallocArenas.h"

#include <QtGlobal>

#include <malloc.h>

namespace service {

void limitMallocArenas()
{
    if (qEnvironmentVariableIsSet("MALLOC_ARENA_MAX"))
        return;
    mallopt(M_ARENA_MAX, 2);
}

}  // namespace service
