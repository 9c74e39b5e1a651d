#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

// Numbers distinct texts 0, 1, 2, ... in the order they are first added: one
// open-addressing table with no allocation per text, so that the checks
// stay linear and cheap on half a million headings. Holds views: the texts
// must outlive the index.
class TextIndex
{
public:
    static constexpr uint32_t None = UINT32_MAX;

    // Sized for this many distinct texts; more are fine, they grow the table.
    explicit TextIndex(size_t expected);

    // The hash the index files a text under.
    static uint32_t Hash(std::string_view text);

    // The number of the text, new or not.
    uint32_t Add(std::string_view text) { return Add(text, Hash(text)); }
    // The same for a text whose Hash is known.
    uint32_t Add(std::string_view text, uint32_t hash);
    // The number of the text, or None when it was never added.
    uint32_t Find(std::string_view text) const;

    // Starts fetching the memory a text of this hash is looked up in, for
    // callers that know their next hashes: many lookups then wait for memory
    // at once instead of one after another.
    void Prefetch(uint32_t hash) const { __builtin_prefetch(&slots[hash & (slots.size() - 1)]); }

    size_t size() const { return texts.size(); }
    std::string_view Text(uint32_t id) const { return texts[id]; }

private:
    struct Slot
    {
        uint32_t Hash = 0;
        uint32_t Id = None;
    };
    // The slot that holds the text or, when none does, the empty slot where it belongs.
    size_t Probe(std::string_view text, uint32_t hash) const;
    void Grow();

    std::vector<Slot> slots; // a power of two, at most half full
    std::vector<std::string_view> texts;
};
