#pragma once
// Text from outside (a server's body, status line or error, a URL, a file name it sent, a vendor's
// message, a key, a path or a value the user gave, a library's message) on its way into a log line.
// Written raw, a control character could clear the screen, recolour it or break the line and forge
// the next one, so each is written as \xNN instead; a long text can be cut, so one report stays a
// line a person can read.
#include <cstddef>
#include <string>
#include <string_view>

namespace services {

// `text` with every control character (C0, DEL, and C1 as UTF-8 or as a raw byte) and every byte
// that is no part of well-formed UTF-8 written as \xNN, lower-case hex; other text, UTF-8 letters
// included, as it was.
std::string Printable(std::string_view text);
// The same, at most `maxBytes` of it, cut between whole characters and escapes and then marked
// with "...".
std::string Printable(std::string_view text, std::size_t maxBytes);

}  // namespace services
