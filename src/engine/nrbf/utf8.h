#pragma once
// UTF-8 checks for the text of a stream: strings, chars and decimals must be
// well-formed so that everything read can be shown and written back unchanged.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vornik::nrbf {

/// Length of the sequence that a lead byte starts (1 to 4), or 0 if it starts none.
int Utf8LeadLength(std::uint8_t lead);
/// Length of the well-formed sequence at text[i], or 0 if it is malformed (also for
/// overlong forms, surrogates and values above U+10FFFF).
std::size_t Utf8SequenceAt(std::string_view text, std::size_t i);
/// True when all of text is well-formed UTF-8.
bool IsValidUtf8(std::string_view text);

}  // namespace vornik::nrbf
