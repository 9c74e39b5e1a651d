#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

// Makes numbered pieces of text on this thread and one other, and hands them
// to the sink in order, on this thread (a sink may be a file being written
// safely, which is not shared between threads). Each piece is made by
// whichever thread is free, so a thread that runs slower (a busy core) only
// does less; no more than `ahead` pieces wait to be handed on, which bounds
// what is held. Stops at the first piece the sink refuses: false then.
// make must be safe to call from two threads at once.
bool MakePiecesInOrder(size_t pieces, size_t ahead, const std::function<std::string(size_t piece)>& make,
                       const std::function<bool(std::string_view)>& sink);
