// Where streamed bytes go: the end of a chain of small processing stages
// (compression, encryption, counting), each of which writes what it has
// produced to the next sink as soon as it has it.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

namespace orv {

class TByteSink {
public:
    virtual ~TByteSink() = default;
    virtual void Write(std::string_view bytes) = 0;
};

// Appends to a string that the caller owns.
class TStringSink : public TByteSink {
public:
    explicit TStringSink(std::string& out) : FOut(out) {}
    void Write(std::string_view bytes) override { FOut.append(bytes); }

private:
    std::string& FOut;
};

// Writes to a stream; a write that fails raises "Stream write error".
class TStreamSink : public TByteSink {
public:
    explicit TStreamSink(std::ostream& out) : FOut(out) {}
    void Write(std::string_view bytes) override;

private:
    std::ostream& FOut;
};

// Passes the bytes on and counts them: the offset the output has reached.
class TCountingSink : public TByteSink {
public:
    explicit TCountingSink(TByteSink& next) : FNext(next) {}
    void Write(std::string_view bytes) override
    {
        FNext.Write(bytes);
        FCount += bytes.size();
    }
    std::uint64_t Count() const { return FCount; }

private:
    TByteSink& FNext;
    std::uint64_t FCount = 0;
};

} // namespace orv
