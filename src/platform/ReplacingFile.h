// A file written under a temporary name beside its target and renamed over
// the target only when complete: readers of the target never see a half-
// written file, and a failure leaves the previous file (or none) in place.
#pragma once

#include "platform/ByteSink.h"

#include <string>

namespace orv {

class TReplacingFile : public TByteSink {
public:
    // Creates the temporary file in the target's folder; fails with the
    // file creation error naming the target.
    explicit TReplacingFile(std::string target);
    // Without Commit the temporary file is removed.
    ~TReplacingFile() override;
    TReplacingFile(const TReplacingFile&) = delete;
    TReplacingFile& operator=(const TReplacingFile&) = delete;

    // Buffered; a failed write raises the file write error naming the target.
    void Write(std::string_view bytes) override;
    // Writes what is buffered, closes the file and renames it over the target.
    void Commit();

    const std::string& Target() const { return FTarget; }
    const std::string& TemporaryName() const { return FTemporary; }

private:
    void Flush();
    void Fail(int error);

    std::string FTarget;
    std::string FTemporary;
    int FDescriptor = -1;
    std::string FBuffer;
};

} // namespace orv
