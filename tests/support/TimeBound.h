#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace testsupport {

// Ends the test program with a message when the work of its scope takes longer than limit: a loop
// that never ends must fail the test, not hang the run.
class TimeBound
{
public:
    TimeBound(std::chrono::milliseconds limit, std::string what)
        : m_what(std::move(what))
        , m_watch([this, limit] {
            std::unique_lock<std::mutex> lock(m_mutex);
            if (!m_done.wait_for(lock, limit, [this] { return m_finished; })) {
                std::fprintf(stderr, "Time bound exceeded: %s\n", m_what.c_str());
                std::fflush(stderr);
                std::abort();
            }
        })
    {
    }

    ~TimeBound()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_finished = true;
        }
        m_done.notify_all();
        m_watch.join();
    }

    TimeBound(const TimeBound&) = delete;
    TimeBound& operator=(const TimeBound&) = delete;

private:
    std::string m_what;
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_finished = false;
    std::thread m_watch; // last: started once the members it reads exist
};

} // namespace testsupport
