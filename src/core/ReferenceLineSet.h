#pragma once

#include <string>
#include <string_view>
#include <unordered_set>

// A reference list that grows line by line while it is asked, again and
// again, whether it holds a line that a label matches. ListContains splits
// the whole list for every question; this keeps the lines in a hash set, so
// that a label without wildcards costs one look-up and a long list stays
// linear to complete.
class ReferenceLineSet
{
public:
    explicit ReferenceLineSet(std::string_view list);

    // As ListContains: true when some line matches the wildcard pattern.
    bool Contains(std::string_view pattern) const;
    // As AppendLine: a single "\n" first unless the list is empty.
    void Append(std::string_view line);
    // The list with every appended line.
    const std::string& Text() const { return text; }

private:
    std::string text;
    std::unordered_set<std::string> lines; // non-empty pieces, as readers split them
};
