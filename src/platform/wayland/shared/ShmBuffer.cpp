// SPDX-License-Identifier: MIT
#include "ShmBuffer.h"

#include "core/UniqueFd.h"

#include <sys/mman.h>
#include <unistd.h>

namespace orvel {

// Allocates an anonymous memory file, maps it for drawing and wraps the same file as a wl_buffer.
// On failure the half-built object's destructor releases what was already obtained.
std::unique_ptr<ShmBuffer> ShmBuffer::create(wl_shm *shm, int width, int height)
{
    if (!shm || width <= 0 || height <= 0)
        return nullptr;
    std::unique_ptr<ShmBuffer> self(new ShmBuffer);
    self->width_ = width;
    self->height_ = height;
    self->size_ = std::size_t(self->stride()) * std::size_t(height);
    const UniqueFd file(memfd_create("orvel-surface", MFD_CLOEXEC));
    if (!file || ftruncate(file.get(), off_t(self->size_)) != 0)
        return nullptr;
    // MAP_SHARED makes what is drawn here visible to the compositor. The mapping outlives the
    // descriptor, which closes on return.
    void *data = mmap(nullptr, self->size_, PROT_READ | PROT_WRITE, MAP_SHARED, file.get(), 0);
    if (data == MAP_FAILED)
        return nullptr;
    self->data_ = data;
    wl_shm_pool *pool = wl_shm_create_pool(shm, file.get(), std::int32_t(self->size_));
    self->buffer_ = wl_shm_pool_create_buffer(pool, 0, width, height, self->stride(), WL_SHM_FORMAT_ARGB8888);
    // The buffer keeps what it needs of the pool, and the pool of the file.
    wl_shm_pool_destroy(pool);
    // Static because libwayland keeps the pointer to the table rather than a copy.
    static const wl_buffer_listener listener = {&ShmBuffer::onRelease};
    wl_buffer_add_listener(self->buffer_, &listener, self.get());
    return self;
}

ShmBuffer::~ShmBuffer()
{
    if (buffer_)
        wl_buffer_destroy(buffer_);
    if (data_)
        munmap(data_, size_);
}

// Runs only while the connection's events are dispatched; until then busy() stays true.
void ShmBuffer::onRelease(void *data, wl_buffer *) { static_cast<ShmBuffer *>(data)->busy_ = false; }

} // namespace orvel
