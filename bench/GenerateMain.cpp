// kzv_generate N [utf8|cp1250] > file: writes a generated thesaurus.
#include "ThesaurusGenerator.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: kzv_generate HEADINGS [utf8|cp1250] > file\n");
        return 2;
    }
    // A text with no leading number parses as 0, and the output is then empty.
    const size_t headings = std::strtoull(argv[1], nullptr, 10);
    // Any other second argument, or none at all, means UTF-8.
    const bool cp1250 = argc > 2 && std::strcmp(argv[2], "cp1250") == 0;
    const std::string text = GenerateThesaurus(headings, cp1250 ? FileEncoding::Windows1250 : FileEncoding::Utf8);
    std::fwrite(text.data(), 1, text.size(), stdout);
    return 0;
}
