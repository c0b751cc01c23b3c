/*
 * Composes display texts by keeping the tail of a string, counted in whole UTF-8 characters for
 * captions.
 */
#include "core/text.hpp"

namespace core {

namespace {

bool isContinuationByte(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

}  // namespace

std::string lastCharacters(const std::string& utf8, std::size_t count)
{
    std::size_t start = utf8.size();
    for (std::size_t taken = 0; taken < count && start > 0; ++taken) {
        // Steps back past continuation bytes to the lead byte, so no character is split.
        do {
            --start;
        } while (start > 0 && isContinuationByte(utf8[start]));
    }
    return utf8.substr(start);
}

std::string scoreText(std::int32_t score)
{
    // Six zeros guarantee enough length: 50 gives "00000050", cut to "000050".
    const std::string padded = "000000" + std::to_string(score);
    return padded.substr(padded.size() - 6);
}

std::string pauseText(const std::string& pauseCaption)
{
    return std::string(9, ' ') + lastCharacters(pauseCaption, 5) + " ! ";
}

}  // namespace core
