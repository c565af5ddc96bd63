#pragma once

#include <cstddef>
#include <memory>
#include <vector>

struct GumboInternalOptions;

namespace browser {

// The memory of one gumbo parse. Gumbo makes tens of thousands of small
// allocations per page and frees them one by one; here they are carved from
// large blocks and all released together when the arena goes, so neither
// the parse nor the teardown of gumbo's tree pays the general allocator.
// Freeing a single allocation does nothing.
class ParseArena {
public:
    ParseArena() = default;
    ParseArena(const ParseArena&) = delete;
    ParseArena& operator=(const ParseArena&) = delete;

    // Points the options' allocator at this arena.
    void install(GumboInternalOptions& options);

    void* allocate(size_t size);

private:
    std::vector<std::unique_ptr<std::byte[]>> m_blocks;
    std::byte* m_next = nullptr;
    size_t m_left = 0;
};

}  // namespace browser
