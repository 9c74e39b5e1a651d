#pragma once

// MARC 21 records made by hand, as another library's catalogue would have them.

#include "core/MarcRecord.h"

#include <string>
#include <vector>

inline MarcField Control(const std::string& tag, const std::string& data)
{
    MarcField field;
    field.Tag = tag;
    field.Data = data;
    return field;
}

inline MarcField Data(const std::string& tag, char indicator1, char indicator2, std::vector<MarcSubfield> subfields)
{
    MarcField field;
    field.Tag = tag;
    field.Indicator1 = indicator1;
    field.Indicator2 = indicator2;
    field.Subfields = std::move(subfields);
    return field;
}

// Most fields have a blank first indicator.
inline MarcField Data(const std::string& tag, std::vector<MarcSubfield> subfields, char indicator2 = ' ')
{
    return Data(tag, ' ', indicator2, std::move(subfields));
}

// An authority record (Leader/06 z, UTF-8) with its 001 and the fields.
inline MarcRecord Authority(const std::string& id, std::vector<MarcField> fields, char status = 'n')
{
    MarcRecord record;
    record.Leader = "00000nz  a2200000n  4500";
    record.Leader[5] = status;
    record.Fields.push_back(Control("001", id));
    for (MarcField& field : fields)
        record.Fields.push_back(std::move(field));
    return record;
}
