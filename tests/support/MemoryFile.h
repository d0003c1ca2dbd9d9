// An open file held in memory, for tests and fuzz targets that feed the readers and the
// stream conversion without a disk.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>

#include "io/FileSystem.h"

namespace vkt::test {

class MemoryFile final : public FileHandle {
public:
    explicit MemoryFile(std::string& bytes) : bytes_(bytes) {}

    std::optional<std::uint64_t> Size() override { return bytes_.size(); }
    bool Seek(std::uint64_t offset) override {
        position_ = static_cast<std::size_t>(offset);
        return true;
    }
    std::optional<std::size_t> ReadSome(void* buffer, std::size_t count) override {
        if (position_ >= bytes_.size()) return 0;
        const std::size_t got = std::min(count, bytes_.size() - position_);
        std::memcpy(buffer, bytes_.data() + position_, got);
        position_ += got;
        return got;
    }
    std::optional<std::size_t> WriteSome(const void* buffer, std::size_t count) override {
        if (bytes_.size() < position_ + count) bytes_.resize(position_ + count);
        std::memcpy(bytes_.data() + position_, buffer, count);
        position_ += count;
        return count;
    }
    bool Sync() override { return true; }

private:
    std::string& bytes_;
    std::size_t position_ = 0;
};

}  // namespace vkt::test
