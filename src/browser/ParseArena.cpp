#include "browser/ParseArena.h"

#include <gumbo.h>

namespace browser {

namespace {

// Large enough that a forum page needs a handful of blocks, small enough
// that the allocator hands blocks back to the system between pages.
constexpr size_t BlockSize = 64 * 1024;
constexpr size_t Alignment = alignof(std::max_align_t);

void* allocateFrom(void* arena, size_t size)
{
    return static_cast<ParseArena*>(arena)->allocate(size);
}

void releaseNothing(void*, void*)
{
}

}  // namespace

void ParseArena::install(GumboOptions& options)
{
    options.allocator = &allocateFrom;
    options.deallocator = &releaseNothing;
    options.userdata = this;
}

void* ParseArena::allocate(size_t size)
{
    size = (size + Alignment - 1) & ~(Alignment - 1);
    if (size > m_left) {
        // A request larger than a quarter block gets a block of its own, so
        // the rest of the current block is not wasted.
        if (size > BlockSize / 4) {
            m_blocks.push_back(std::make_unique_for_overwrite<std::byte[]>(size));
            return m_blocks.back().get();
        }
        m_blocks.push_back(std::make_unique_for_overwrite<std::byte[]>(BlockSize));
        m_next = m_blocks.back().get();
        m_left = BlockSize;
    }
    void* allocation = m_next;
    m_next += size;
    m_left -= size;
    return allocation;
}

}  // namespace browser
