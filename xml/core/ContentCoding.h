#pragma once
// Bytes to text that can stand in XML content and back: base64 (with or without
// line breaks), the mail-header "Q" encoding, and "=?charset?B|Q?...?=" words.
// Blocks returned are malloc() blocks that the caller frees.
class DataBuffer;
class StringBuffer;

class ContentCoding {
public:
    ContentCoding();
    virtual ~ContentCoding();

    // Room reserved in the output before encoding n bytes.
    int estimateEncodedSize(int n) const;
    // Appends base64 in lines of 72 characters, CRLF after each and at the end.
    void encodeBase64(const void* bytes, int n, StringBuffer& text) const;
    // Appends base64 without line breaks.
    void encodeBase64NoBreaks(const void* bytes, int n, StringBuffer& text) const;
    // New NUL-terminated block of base64 without breaks; null when n is 0 or outLength is null.
    char* encodeBase64ToBlock(const void* bytes, int n, int* outLength) const;
    // New block of the bytes decoded from at most n characters (white space skipped,
    // "=" or NUL ends); null when n is 0 or outCount is null.
    unsigned char* decodeBase64(const char* text, int n, int* outCount) const;
    // New block of Q-encoded text; null for null bytes, n 0 or a null outLength.
    char* encodeQ(const void* bytes, int n, int* outLength) const;
    // New NUL-terminated block of decoded bytes (n <= 0: up to the NUL); null for an empty text.
    char* decodeQ(const char* text, int n, int* outLength) const;
    void encodeBWord(const void* bytes, int n, const char* charset, StringBuffer& text) const;
    void encodeQWord(const void* bytes, int n, const char* charset, StringBuffer& text) const;
    // Copies the text to out, decoding every B (or Q) encoded word; the charset is not applied.
    void decodeBWords(const StringBuffer& text, DataBuffer& out) const;
    void decodeQWords(const StringBuffer& text, DataBuffer& out) const;

    int lineLength() const { return lineLength_; }

private:
    void decodeWords(const StringBuffer& text, DataBuffer& out, char marker) const;

    int lineLength_;
};
