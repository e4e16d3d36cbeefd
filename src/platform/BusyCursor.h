#pragma once

// Shows the hourglass pointer for its lifetime; the normal pointer comes back
// on every path out of the scope. Guards nest.
class BusyCursor
{
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;

    // Gives the normal pointer back before the scope ends (once).
    void restore();

    static int depth(); // guards alive now (tests)

private:
    bool m_active = true;
};
