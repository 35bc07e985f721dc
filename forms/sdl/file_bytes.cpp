/*
 * Opens a path for reading and keeps the descriptor only if it proves to be a regular file. A
 * FileDescriptor takes ownership straight after the open, so the early return for a folder or a
 * pipe closes it too.
 */
#include "forms/sdl/file_bytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace forms::sdl {

FileDescriptor::~FileDescriptor()
{
    if (fd_ >= 0)
        ::close(fd_);
}

RegularFile openRegularFile(const std::string& path)
{
    RegularFile opened;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // Copied first, because building the message may itself change errno.
        const int error = errno;
        opened.problem = error == ENOENT ? std::string("no such file") : std::strerror(error);
        return opened;
    }
    FileDescriptor file(fd);
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        opened.problem = S_ISDIR(status.st_mode) ? "is a folder, not a file" : "is not a regular file";
        return opened;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    opened.file = std::move(file);
    opened.size = std::uint64_t(status.st_size);
    return opened;
}

}  // namespace forms::sdl
