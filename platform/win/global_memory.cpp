#include "platform/win/global_memory.h"

#include <map>
#include <memory>
#include <mutex>
#include <new>

namespace {

struct GlobalBlock {
    std::unique_ptr<char[]> bytes;
    std::size_t size = 0;
    int locks = 0;
};

// Every live block, by its handle, which is the block's own address: a handle that is not a
// key here names nothing, whatever it points at.
class GlobalBlocks {
public:
    HGLOBAL Add(std::unique_ptr<GlobalBlock> block) {
        std::lock_guard lock(m_mutex);
        HGLOBAL handle = block.get();
        m_blocks.emplace(handle, std::move(block));
        return handle;
    }

    GlobalBlock* Find(HGLOBAL handle) {
        std::lock_guard lock(m_mutex);
        auto it = m_blocks.find(handle);
        return it == m_blocks.end() ? nullptr : it->second.get();
    }

    bool Remove(HGLOBAL handle) {
        std::lock_guard lock(m_mutex);
        return m_blocks.erase(handle) == 1;
    }

private:
    std::mutex m_mutex;
    std::map<HGLOBAL, std::unique_ptr<GlobalBlock>> m_blocks;
};

GlobalBlocks& Blocks() {
    static GlobalBlocks blocks;
    return blocks;
}

} // namespace

HGLOBAL GlobalAlloc(UINT, std::size_t dwBytes) {
    try {
        auto block = std::make_unique<GlobalBlock>();
        // One byte at the least, so that even an empty block has an address to lock.
        block->bytes.reset(new char[dwBytes > 0 ? dwBytes : 1]);
        block->size = dwBytes;
        return Blocks().Add(std::move(block));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void* GlobalLock(HGLOBAL hMem) {
    GlobalBlock* block = Blocks().Find(hMem);
    if (block == nullptr)
        return nullptr;
    ++block->locks;
    return block->bytes.get();
}

BOOL GlobalUnlock(HGLOBAL hMem) {
    GlobalBlock* block = Blocks().Find(hMem);
    if (block == nullptr || block->locks == 0)
        return FALSE;
    return --block->locks > 0;
}

std::size_t GlobalSize(HGLOBAL hMem) {
    GlobalBlock* block = Blocks().Find(hMem);
    return block ? block->size : 0;
}

HGLOBAL GlobalFree(HGLOBAL hMem) {
    return Blocks().Remove(hMem) ? nullptr : hMem;
}

std::string_view GlobalBytes(HGLOBAL hMem) {
    GlobalBlock* block = Blocks().Find(hMem);
    return block ? std::string_view(block->bytes.get(), block->size) : std::string_view();
}
