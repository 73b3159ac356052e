#pragma once
// Helpers shared by the cipher tests: hex text, and running the openssl command.
#include <cstdint>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

Bytes fromHex(const std::string& hex);
std::string toHex(const Bytes& bytes);
std::string toHex(const uint8_t* p, size_t n);
// Runs "openssl <args>" with input on its standard input; the standard output.
Bytes runOpenssl(const std::string& args, const Bytes& input);
// The 32 bytes of key material a key text gives: MD5(text) then MD5(base64(text)).
Bytes keyMaterialOf(const std::string& text);
