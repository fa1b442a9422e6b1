#pragma once
// The modal part of a window, replaceable so that tests drive the window's
// logic and read its result without a modal loop. The runner in force runs
// it; replacing it with an empty one puts the window's own back.

#include <functional>
#include <utility>

template <typename Window>
class GModalRunner {
public:
    using Runner = std::function<void(Window &)>;

    explicit GModalRunner(Runner own) : m_own(std::move(own)), m_current(m_own) {}

    // Installs a runner and returns the one in force before.
    Runner Replace(Runner runner)
    {
        Runner previous = std::move(m_current);
        m_current = runner ? std::move(runner) : m_own;
        return previous;
    }

    void Run(Window &window) const { m_current(window); }

private:
    Runner m_own;
    Runner m_current;
};
