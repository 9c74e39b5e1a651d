#include "core/RecordArena.h"

#include "core/HugePages.h"

#include <sys/mman.h>

#include <cstring>
#include <new>
#include <vector>

namespace RecordArena
{

namespace
{

// A handle is a chunk's index above the text's offset in that chunk.
constexpr unsigned OffsetBits = 21;
constexpr size_t ChunkBytes = size_t{1} << OffsetBits; // one huge page
constexpr size_t OffsetMask = ChunkBytes - 1;
constexpr size_t MaxChunks = size_t{1} << (32 - OffsetBits);
// A text longer than this gets a chunk of its own, of its own size.
constexpr size_t LargeTextBytes = ChunkBytes / 2;

struct alignas(16) Chunk
{
    size_t MappedBytes;
    size_t Used;         // header included
    uint32_t References; // objects and texts in use, plus one while it is being filled
    uint32_t Index;
};

struct Arena
{
    std::vector<Chunk*> Chunks{nullptr}; // index 0 stays free: handle 0 is the empty text
    std::vector<uint32_t> FreeIndices;
    Chunk* Filling = nullptr;
    size_t Held = 0;
};

// Never destroyed: records may outlive every other static object.
Arena& TheArena()
{
    static Arena* arena = new Arena;
    return *arena;
}

uint32_t TakeIndex(Arena& arena)
{
    if (!arena.FreeIndices.empty())
    {
        const uint32_t index = arena.FreeIndices.back();
        arena.FreeIndices.pop_back();
        return index;
    }
    if (arena.Chunks.size() >= MaxChunks)
        throw std::bad_alloc();
    arena.Chunks.push_back(nullptr);
    return static_cast<uint32_t>(arena.Chunks.size() - 1);
}

// Regular chunks start on a 2 MB boundary, so that an object finds its chunk
// from its own address and the system can give the chunk one huge page.
Chunk* MapChunk(Arena& arena, size_t bytes, bool aligned)
{
    const uint32_t index = TakeIndex(arena);
    const size_t mapped = aligned ? bytes + ChunkBytes : bytes;
    void* start = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (start == MAP_FAILED)
    {
        arena.FreeIndices.push_back(index);
        throw std::bad_alloc();
    }
    auto* base = static_cast<char*>(start);
    if (aligned)
    {
        const auto address = reinterpret_cast<uintptr_t>(base);
        auto* alignedBase = reinterpret_cast<char*>((address + OffsetMask) & ~uintptr_t{OffsetMask});
        if (alignedBase > base)
            munmap(base, static_cast<size_t>(alignedBase - base));
        const size_t tail = mapped - static_cast<size_t>(alignedBase - base) - bytes;
        if (tail > 0)
            munmap(alignedBase + bytes, tail);
        base = alignedBase;
        // Asking the system to fill the chunk at once (MADV_POPULATE_WRITE)
        // measured no faster than this.
        PreferHugePages(base, bytes);
    }
    auto* chunk = new (base) Chunk{bytes, sizeof(Chunk), 1, index};
    arena.Chunks[index] = chunk;
    arena.Held += bytes;
    return chunk;
}

void UnmapChunk(Arena& arena, Chunk* chunk)
{
    if (arena.Filling == chunk)
        arena.Filling = nullptr;
    arena.Chunks[chunk->Index] = nullptr;
    arena.FreeIndices.push_back(chunk->Index);
    arena.Held -= chunk->MappedBytes;
    munmap(chunk, chunk->MappedBytes);
}

// A chunk with room for `bytes` more at its end, aligned to `alignment`.
Chunk* ChunkWithRoom(Arena& arena, size_t bytes, size_t alignment)
{
    Chunk* chunk = arena.Filling;
    if (chunk)
    {
        const size_t start = (chunk->Used + alignment - 1) & ~(alignment - 1);
        if (start + bytes <= ChunkBytes)
        {
            chunk->Used = start;
            return chunk;
        }
        arena.Filling = nullptr;
        if (--chunk->References == 0)
            UnmapChunk(arena, chunk);
    }
    arena.Filling = MapChunk(arena, ChunkBytes, true);
    return arena.Filling;
}

void Release(Arena& arena, Chunk* chunk, size_t offset, size_t bytes)
{
    if (chunk == arena.Filling && offset + bytes == chunk->Used)
        chunk->Used = offset;
    if (--chunk->References == 0)
        UnmapChunk(arena, chunk);
    else if (chunk == arena.Filling && chunk->References == 1)
        chunk->Used = sizeof(Chunk);
}

// Texts are stored as a LEB128 length and the bytes.
size_t LengthBytes(size_t length)
{
    size_t n = 1;
    while (length >= 0x80)
    {
        length >>= 7;
        ++n;
    }
    return n;
}

char* WriteLength(char* out, size_t length)
{
    while (length >= 0x80)
    {
        *out++ = static_cast<char>((length & 0x7F) | 0x80);
        length >>= 7;
    }
    *out++ = static_cast<char>(length);
    return out;
}

const char* ReadLength(const char* in, size_t& length)
{
    length = 0;
    unsigned shift = 0;
    unsigned char byte;
    do
    {
        byte = static_cast<unsigned char>(*in++);
        length |= static_cast<size_t>(byte & 0x7F) << shift;
        shift += 7;
    } while (byte & 0x80);
    return in;
}

Chunk* ChunkOfHandle(TextHandle text)
{
    return TheArena().Chunks[text >> OffsetBits];
}

} // namespace

void* AllocateObject(size_t bytes)
{
    Arena& arena = TheArena();
    bytes = (bytes + 7) & ~size_t{7};
    Chunk* chunk = ChunkWithRoom(arena, bytes, 8);
    void* object = reinterpret_cast<char*>(chunk) + chunk->Used;
    chunk->Used += bytes;
    ++chunk->References;
    return object;
}

void FreeObject(void* object, size_t bytes)
{
    if (!object)
        return;
    const auto address = reinterpret_cast<uintptr_t>(object);
    auto* chunk = reinterpret_cast<Chunk*>(address & ~uintptr_t{OffsetMask});
    Release(TheArena(), chunk, address & OffsetMask, (bytes + 7) & ~size_t{7});
}

TextHandle StoreText(std::string_view bytes)
{
    if (bytes.empty())
        return 0;
    Arena& arena = TheArena();
    const size_t stored = LengthBytes(bytes.size()) + bytes.size();
    Chunk* chunk;
    if (stored > LargeTextBytes)
    {
        chunk = MapChunk(arena, sizeof(Chunk) + stored, false);
        chunk->References = 0;
    }
    else
        chunk = ChunkWithRoom(arena, stored, 1);
    const size_t offset = chunk->Used;
    char* out = WriteLength(reinterpret_cast<char*>(chunk) + offset, bytes.size());
    std::memcpy(out, bytes.data(), bytes.size());
    chunk->Used += stored;
    ++chunk->References;
    return static_cast<TextHandle>(chunk->Index << OffsetBits | offset);
}

std::string_view TextOf(TextHandle text)
{
    if (text == 0)
        return {};
    const char* start = reinterpret_cast<const char*>(ChunkOfHandle(text)) + (text & OffsetMask);
    size_t length;
    const char* bytes = ReadLength(start, length);
    return {bytes, length};
}

void ReleaseText(TextHandle text)
{
    if (text == 0)
        return;
    const std::string_view bytes = TextOf(text);
    const size_t offset = text & OffsetMask;
    Release(TheArena(), ChunkOfHandle(text), offset, LengthBytes(bytes.size()) + bytes.size());
}

size_t BytesHeld()
{
    return TheArena().Held;
}

} // namespace RecordArena
