#pragma once

// Every window of the program is made once at start-up and keeps its state
// between showings, but most of them stay hidden for a whole run. Such a
// window makes its inner parts (child widgets, menus, their fonts and
// images) at its first showing or the first time any code reaches one of
// its parts, whichever comes first: a part is held as a TPart, which makes
// them all before it hands out its widget.
class TLazyParts
{
public:
    TLazyParts() = default;
    TLazyParts(const TLazyParts &) = delete;
    TLazyParts &operator=(const TLazyParts &) = delete;

    // Makes the parts the first time; does nothing after that.
    void EnsureBuilt()
    {
        if (m_built)
            return;
        m_built = true;
        BuildParts();
    }
    bool PartsBuilt() const { return m_built; }

protected:
    // A window's destructor calls this first: a part reached while the
    // window goes away is not made any more.
    ~TLazyParts() { m_built = true; }
    void StopBuilding() { m_built = true; }

    // Makes the window's parts; runs once.
    virtual void BuildParts() {}

private:
    bool m_built = false;
};

// One part of a TLazyParts window: a pointer to its widget (or menu, or
// item) that makes the window's parts before it is read.
template <class W>
class TPart
{
public:
    TPart(TLazyParts *owner) : m_owner(owner) {}
    // A copy (a list of parts, say) holds the widget made by then.
    TPart(const TPart &other) : m_owner(other.m_owner), m_widget(other.get()) {}
    TPart &operator=(const TPart &) = delete;

    // Set while the parts are made.
    TPart &operator=(W *widget)
    {
        m_widget = widget;
        return *this;
    }

    W *get() const
    {
        m_owner->EnsureBuilt();
        return m_widget;
    }
    W *operator->() const { return get(); }
    operator W *() const { return get(); }

private:
    TLazyParts *m_owner;
    W *m_widget = nullptr;
};
