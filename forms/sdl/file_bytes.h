#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace forms::sdl {

// Numbers stored least significant byte first, as in BMP, ICO and WAV files.
inline std::uint16_t le16(const std::uint8_t* at) { return std::uint16_t(at[0] | at[1] << 8); }

inline std::uint32_t le32(const std::uint8_t* at)
{
    return std::uint32_t(at[0]) | std::uint32_t(at[1]) << 8 | std::uint32_t(at[2]) << 16 | std::uint32_t(at[3]) << 24;
}

inline std::uint16_t le16(const std::vector<std::uint8_t>& bytes, std::size_t at) { return le16(bytes.data() + at); }
inline std::uint32_t le32(const std::vector<std::uint8_t>& bytes, std::size_t at) { return le32(bytes.data() + at); }

// An open file descriptor, closed with its owner.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : fd_(fd) {}
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept
    {
        std::swap(fd_, other.fd_);
        return *this;
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor();
    int get() const { return fd_; }
    // Hands the descriptor to a new owner.
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

// A regular file opened for reading, with its size; or, where it is not one,
// nothing open and why: "no such file", the system's reason, "is a folder,
// not a file" or "is not a regular file". It is opened without blocking, so
// that a named pipe cannot hang the program, and checked once open, so that
// what is read is what was checked; reads block again after that.
struct RegularFile {
    FileDescriptor file;
    std::uint64_t size = 0;
    std::string problem;
};
RegularFile openRegularFile(const std::string& path);

}  // namespace forms::sdl
