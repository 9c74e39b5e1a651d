#include "core/HeadingWriter.h"

#include "core/ThesaurusFormat.h"

bool WriteThesaurusText(const HeadingList& headings, const FileTextFormat& format, std::string& out,
                        UnencodableLine* problem)
{
    if (format.ByteOrderMark)
        out += "\xEF\xBB\xBF";
    std::string line;
    for (size_t i = 0; i < headings.size(); ++i)
    {
        const HeadingRef& heading = headings[i];
        line.clear();
        for (int32_t level = 1; level < heading.Depth; ++level)
            line += "^.";
        AppendSerializedRecord(line, *heading.Record);
        size_t bad = 0;
        if (!EncodeText(line, format.Encoding, out, &bad))
        {
            if (problem)
                *problem = {i, line, bad};
            return false;
        }
        out += "\r\n";
    }
    return true;
}
