// Recycled coroutine frames of tasks: frames up to kLargest bytes are kept, once given back, in a free
// list per 64-byte size class and handed out again; larger ones go straight to the heap. Frames are
// made and freed on the main thread in practice; the lock keeps the lists sound if a task is ever
// made elsewhere. Under AddressSanitizer frames are not recycled, so a use after the end of a task is
// still caught.
#include <array>
#include <mutex>
#include <new>

#include "engine/core/Task.h"

namespace engine::detail {
namespace {

constexpr std::size_t kGranule = 64;
#if defined(__SANITIZE_ADDRESS__)
constexpr std::size_t kLargest = 0;
#else
constexpr std::size_t kLargest = 4096;
#endif

struct FreeFrame {
    FreeFrame* next;
};

struct FrameLists {
    std::mutex lock;
    std::array<FreeFrame*, kLargest / kGranule + 1> heads{};
};

FrameLists& Lists() {
    static auto* lists = new FrameLists();  // never freed: frames may be given back during exit
    return *lists;
}

std::size_t ClassOf(std::size_t size) {
    return (size + kGranule - 1) / kGranule - 1;
}

}  // namespace

void* TaskPromise::operator new(std::size_t size) {
    if (size == 0 || size > kLargest) {
        return ::operator new(size);
    }
    const std::size_t sizeClass = ClassOf(size);
    FrameLists& lists = Lists();
    {
        std::lock_guard<std::mutex> hold(lists.lock);
        if (FreeFrame* frame = lists.heads[sizeClass]) {
            lists.heads[sizeClass] = frame->next;
            return frame;
        }
    }
    return ::operator new((sizeClass + 1) * kGranule);
}

void TaskPromise::operator delete(void* frame, std::size_t size) noexcept {
    if (frame == nullptr) {
        return;
    }
    if (size == 0 || size > kLargest) {
        ::operator delete(frame);
        return;
    }
    const std::size_t sizeClass = ClassOf(size);
    FrameLists& lists = Lists();
    std::lock_guard<std::mutex> hold(lists.lock);
    lists.heads[sizeClass] = new (frame) FreeFrame{lists.heads[sizeClass]};
}

}  // namespace engine::detail
