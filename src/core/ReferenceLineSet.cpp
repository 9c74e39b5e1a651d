#include "core/ReferenceLineSet.h"

#include "core/RecordText.h"
#include "core/ReferenceList.h"

ReferenceLineSet::ReferenceLineSet(std::string_view list) : text(list)
{
    ForEachLineUtf8(list, [this](std::string_view line) { lines.emplace(line); });
}

bool ReferenceLineSet::Contains(std::string_view pattern) const
{
    if (!HasWildcards(pattern))
        return lines.count(std::string(pattern)) > 0;
    // A label with wildcards matches lines of more than one text.
    for (const std::string& line : lines)
        if (WildcardMatchUtf8(line, pattern))
            return true;
    return false;
}

void ReferenceLineSet::Append(std::string_view line)
{
    AppendLine(text, line);
    // An appended text with a line end in it is read back as several lines.
    ForEachLineUtf8(line, [this](std::string_view piece) { lines.emplace(piece); });
}
