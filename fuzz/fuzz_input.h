// Shared by the fuzz targets: reading the fuzzer's bytes as a little program,
// and the check that stops the run when an invariant is broken.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

// The entry point every target defines; libFuzzer calls it, and so does the
// corpus replay of the normal build.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size);

// Aborts with a message when an invariant does not hold. Aborting makes
// libFuzzer keep the input as a crash.
inline void fuzz_check(bool holds, const char *what)
{
    if (holds)
        return;
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

// The input, consumed from the front. Past its end every byte reads 0.
class FuzzInput {
public:
    FuzzInput(const std::uint8_t *data, std::size_t size) : data_(data), size_(size) {}

    bool empty() const { return at_ == size_; }
    std::size_t remaining() const { return size_ - at_; }

    std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }

    // Up to n bytes, fewer when the input ends first.
    std::string_view take(std::size_t n)
    {
        if (n > remaining())
            n = remaining();
        const std::string_view taken(reinterpret_cast<const char *>(data_ + at_), n);
        at_ += n;
        return taken;
    }

private:
    const std::uint8_t *data_;
    std::size_t size_;
    std::size_t at_ = 0;
};
