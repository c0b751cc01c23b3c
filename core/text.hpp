#pragma once
// The texts the rules compose: the score label and the pause box.

#include <cstddef>
#include <cstdint>
#include <string>

namespace core {

// The last `count` characters (code points) of a UTF-8 text; all of it when
// it is shorter.
std::string lastCharacters(const std::string& utf8, std::size_t count);

// The score as the six-digit label shows it: zero-padded, or its last six
// digits once it reaches a million.
std::string scoreText(std::int32_t score);

// The pause box: nine spaces, the last five characters of the pause text, " ! ".
std::string pauseText(const std::string& pauseCaption);

}  // namespace core
