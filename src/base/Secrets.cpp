// Random secret tokens and their comparison in a time that tells a guesser nothing.
#include "base/Secrets.h"

#include <algorithm>
#include <random>

std::string NewSecretToken(int bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::random_device source;
    std::uniform_int_distribution<int> byte(0, 255);
    std::string token;
    const int count = std::max(bytes, 16);
    token.reserve(static_cast<size_t>(count) * 2);
    for (int index = 0; index < count; ++index) {
        const int value = byte(source);
        token += kDigits[value >> 4];
        token += kDigits[value & 15];
    }
    return token;
}

bool SecretsEqual(std::string_view given, std::string_view secret) {
    // Every byte of the secret is looked at, whatever the guess; a guess of another length is
    // compared against the secret itself and fails on the length alone.
    unsigned difference = given.size() == secret.size() ? 0U : 1U;
    const std::string_view compared = given.size() == secret.size() ? given : secret;
    for (size_t index = 0; index < secret.size(); ++index) {
        difference |= static_cast<unsigned char>(compared[index]) ^ static_cast<unsigned char>(secret[index]);
    }
    return !secret.empty() && difference == 0;
}
