#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// How a thesaurus file's bytes were decoded, so that saving writes the same
// bytes back.
enum class FileEncoding
{
    Utf8,
    Windows1250,
};

struct FileTextFormat
{
    FileEncoding Encoding = FileEncoding::Utf8;
    bool ByteOrderMark = false; // a UTF-8 signature that the file began with
};

struct DecodedText
{
    std::string Utf8; // the file's text, without a byte order mark
    FileTextFormat Format;
};

// UTF-8 when the whole input is valid UTF-8, otherwise Windows-1250, where
// every byte value maps to a character of its own so that any input loads
// and encodes back to the same bytes. Valid UTF-8 is taken over as it is.
DecodedText DecodeFileBytes(std::string bytes);

bool IsValidUtf8(std::string_view bytes);

// Appends the encoding of a UTF-8 text to out. Gives false, with the byte
// offset of the offending character in badIndex, when the encoding cannot
// hold a character; out is then left as it was.
bool EncodeText(std::string_view utf8, FileEncoding encoding, std::string& out, size_t* badIndex = nullptr);


// Where a character stands in the byte order of a file in this encoding: its
// byte in Windows-1250, its code point in UTF-8 (whose bytes sort as their
// code points do). A character Windows-1250 cannot hold sorts after all that
// it can.
uint32_t FileOrderRank(char32_t c, FileEncoding encoding);

// Compares two UTF-8 texts byte by byte as the file would hold them; with
// foldAscii, A-Z count as a-z. A text sorts before every longer text that
// begins with it. Gives a negative number, 0 or a positive number.
int CompareInFileOrder(std::string_view a, std::string_view b, FileEncoding encoding, bool foldAscii = false);

// The first 16 bytes of a text as the file would hold them, big-endian in two
// words, zero-padded: texts whose prefixes differ compare as their prefixes
// do, so a sort can compare the words and look at the texts only on a tie.
// A character that Windows-1250 cannot hold, and all after it, give 0xFF.
std::array<uint64_t, 2> FileOrderPrefix(std::string_view text, FileEncoding encoding);
