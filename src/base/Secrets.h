#pragma once

#include <string>
#include <string_view>

// A fresh random secret of `bytes` bytes (at least 16, so at least 128 bits), written as lower-case
// hexadecimal. Drawn from the system's own random source (std::random_device reads the kernel's
// generator on Linux and the system's on Windows).
std::string NewSecretToken(int bytes = 16);

// Whether `given` equals `secret`, in a time that depends on the length of `secret` alone, so that
// a guesser cannot learn from the answer's delay how much of a guess was right.
bool SecretsEqual(std::string_view given, std::string_view secret);
