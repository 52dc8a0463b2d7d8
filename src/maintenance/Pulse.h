#pragma once

struct sqlite3;

namespace dao {
class Database;
}

namespace maintenance::filework {

// While it lives, a long statement on db tells the window again every tenth of a second that the
// step goes on, so that the window keeps being painted.
class Pulse
{
public:
    explicit Pulse(dao::Database& db);
    ~Pulse();
    Pulse(const Pulse&) = delete;
    Pulse& operator=(const Pulse&) = delete;

private:
    static int beat(void*);

    sqlite3* m_handle;
};

} // namespace maintenance::filework
