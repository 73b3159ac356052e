/*
 * Converts between hex text and bytes, derives key bytes from a text and runs the openssl command,
 * giving the cipher tests an independent reference. Callers cut a key from keyMaterialOf, turn it
 * into hex and pass it to runOpenssl in the arguments. Trouble with the temporary input file
 * throws, whereas a failed command shows only as missing output.
 */
#include "CipherTestSupport.h"

#include <openssl/evp.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

Bytes fromHex(const std::string& hex) {
    Bytes out;
    // A last digit without a partner is dropped.
    for (size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(uint8_t(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

std::string toHex(const uint8_t* p, size_t n) {
    static const char digits[] = "0123456789ABCDEF";
    std::string s;
    for (size_t i = 0; i < n; ++i) {
        s += digits[p[i] >> 4];
        s += digits[p[i] & 15];
    }
    return s;
}

std::string toHex(const Bytes& bytes) { return toHex(bytes.data(), bytes.size()); }

Bytes runOpenssl(const std::string& args, const Bytes& input) {
    char inName[] = "/tmp/stratik_openssl_inXXXXXX";
    const int fd = mkstemp(inName);
    if (fd < 0) throw std::runtime_error("mkstemp");
    if (!input.empty() && write(fd, input.data(), input.size()) != ssize_t(input.size())) throw std::runtime_error("write");
    close(fd);
    const std::string command = "openssl " + args + " -in " + inName + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    Bytes out;
    if (pipe) {
        uint8_t chunk[4096];
        size_t n;
        while ((n = fread(chunk, 1, sizeof chunk, pipe)) > 0) out.insert(out.end(), chunk, chunk + n);
        pclose(pipe);
    }
    unlink(inName);
    return out;
}

Bytes keyMaterialOf(const std::string& text) {
    auto md5 = [](const std::string& s) {
        Bytes d(16);
        unsigned len = 0;
        EVP_Digest(s.data(), s.size(), d.data(), &len, EVP_md5(), nullptr);
        return d;
    };
    // EVP_EncodeBlock ends its text with a zero byte, hence the extra 1. Its result n leaves that
    // byte out, so it is not hashed: 9 characters give 12.
    Bytes b64(4 * ((text.size() + 2) / 3) + 1);
    const int n = EVP_EncodeBlock(b64.data(), reinterpret_cast<const unsigned char*>(text.data()), int(text.size()));
    Bytes key = md5(text);
    Bytes second = md5(std::string(b64.begin(), b64.begin() + n));
    key.insert(key.end(), second.begin(), second.end());
    return key;
}
