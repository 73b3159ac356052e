#pragma once
// Test-side helpers of a COM client of NorvaneXml: owning pointers, BSTRs and the
// thread's error info.
#include <NorvaneXml.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

// Owns one reference on an interface.
template <class T>
class Ref {
public:
    Ref() = default;
    explicit Ref(T* p) : p_(p) {}
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    Ref(Ref&& other) noexcept : p_(other.p_) { other.p_ = nullptr; }
    Ref& operator=(Ref&& other) noexcept
    {
        if (this != &other) {
            reset();
            p_ = other.p_;
            other.p_ = nullptr;
        }
        return *this;
    }
    ~Ref() { reset(); }
    void reset()
    {
        if (p_)
            p_->Release();
        p_ = nullptr;
    }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T** out()
    {
        reset();
        return &p_;
    }
    void** outVoid() { return reinterpret_cast<void**>(out()); }
    explicit operator bool() const { return p_ != nullptr; }

private:
    T* p_ = nullptr;
};

using Node = Ref<INorvaneXml>;

// A BSTR owned for the duration of a call.
class Bstr {
public:
    explicit Bstr(const char16_t* text) : b_(SysAllocString(text)) {}
    explicit Bstr(const std::string& utf8);
    Bstr(const Bstr&) = delete;
    Bstr& operator=(const Bstr&) = delete;
    ~Bstr() { SysFreeString(b_); }
    operator BSTR() const { return b_; }

private:
    BSTR b_;
};

// A BSTR of exactly these units, NULs included, owned for the duration of a call.
struct WideBstr {
    explicit WideBstr(std::u16string_view text) : b(SysAllocStringLen(text.data(), UINT(text.size()))) {}
    WideBstr(const WideBstr&) = delete;
    WideBstr& operator=(const WideBstr&) = delete;
    ~WideBstr() { SysFreeString(b); }
    BSTR b;
};

// UTF-8 text of a BSTR, which is freed. A null BSTR gives "<null>".
std::string take(BSTR b);
// UTF-8 text of a BSTR, not freed.
std::string utf8(BSTR b);

// The thread's error info (taken from the slot).
struct ErrorRecord {
    bool present = false;
    std::string description;
    std::string source;
    GUID guid{};
};
ErrorRecord takeError();

// Registers libNorvaneXml.so from the build's program folder into this test's registry.
void registerLibrary();
std::string libraryPath();

// A new node object through CoCreateInstance; fails the test when none is made.
Node newNode();
// A new node object that has loaded xml.
Node loadNode(const std::string& xml);

// Short calls for tests.
std::string tagOf(INorvaneXml* node);
std::string contentOf(INorvaneXml* node);
std::string xmlOf(INorvaneXml* node);
std::string attr(INorvaneXml* node, const std::string& name);
std::string logText(INorvaneXml* node);
long treeId(INorvaneXml* node);
Node child(INorvaneXml* node, long index);

// The bytes of a file ("" when it cannot be read).
std::string readFile(const std::filesystem::path& p);

// A fresh folder per test (named after prefix, the process and the test), removed afterwards.
class TempFolderTest : public ::testing::Test {
protected:
    explicit TempFolderTest(const char* prefix) : prefix_(prefix) {}
    void SetUp() override;
    void TearDown() override;
    std::filesystem::path dir_;

private:
    const char* prefix_;
};
