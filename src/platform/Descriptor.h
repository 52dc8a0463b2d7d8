#pragma once

#include <utility>

#include <unistd.h>

namespace platform {

// A file descriptor closed on every way out.
class Descriptor
{
public:
    explicit Descriptor(int fd)
        : m_fd(fd)
    {
    }

    ~Descriptor()
    {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }

    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int fd() const
    {
        return m_fd;
    }

    // Closes it; the result of close(2).
    int close()
    {
        return ::close(std::exchange(m_fd, -1));
    }

private:
    int m_fd;
};

} // namespace platform
