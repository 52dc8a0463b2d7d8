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

    // Tells the window that the step goes on, where a tenth of a second has passed since it was last
    // told: for a wait that runs no statement of its own.
    static void now();

private:
    static int beat(void*);

    sqlite3* m_handle;
};

} // namespace maintenance::filework
