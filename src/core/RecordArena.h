#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// The memory of heading records and their texts. Half a million headings
// would otherwise be millions of small allocations, each with its own header
// and each page touched fresh while loading; here they are packed one after
// another into 2 MB chunks that the system can back with huge pages.
//
// A chunk goes back to the system when nothing in it is in use any more.
// Space freed inside a chunk is taken back only at its end (the last thing
// stored, or the whole chunk once only the chunk being filled is left), so an
// edit can leave a few dead bytes until its chunk empties. Used from one
// thread only.
namespace RecordArena
{

// Memory for one record object, 8-byte aligned.
void* AllocateObject(size_t bytes);
void FreeObject(void* object, size_t bytes);

// A stored text is named by a 32-bit handle; 0 is the empty text and owns
// nothing. Every stored text has exactly one owner, which releases it.
using TextHandle = uint32_t;
TextHandle StoreText(std::string_view bytes);
std::string_view TextOf(TextHandle text);
void ReleaseText(TextHandle text);

// Bytes taken from the system for chunks, now.
size_t BytesHeld();

} // namespace RecordArena
