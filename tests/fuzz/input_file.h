#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

// The loaders take a file name, so each input of a fuzzer is written to a file
// of the process's own under the temporary folder and loaded from there. The
// file is truncated and rewritten for every input; workers running side by
// side each have theirs.
class InputFile {
public:
    explicit InputFile(const std::string& extension)
        : path_((std::filesystem::temp_directory_path() /
                 ("quinbell-fuzz-" + std::to_string(::getpid()) + extension))
                    .string())
    {
    }
    ~InputFile() { ::unlink(path_.c_str()); }
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    const std::string& write(const std::uint8_t* data, std::size_t size)
    {
        const int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0)
            std::abort();  // the fuzzer cannot go on without its file
        while (size > 0) {
            const ssize_t written = ::write(fd, data, size);
            if (written <= 0)
                std::abort();
            data += written;
            size -= std::size_t(written);
        }
        ::close(fd);
        return path_;
    }

private:
    std::string path_;
};

// A finding that no sanitizer would see: the loader broke its own promise.
[[noreturn]] inline void brokenPromise() { __builtin_trap(); }
