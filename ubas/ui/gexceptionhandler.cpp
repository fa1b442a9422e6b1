#include "gexceptionhandler.h"

#include "gerrors.h"
#include "guiservice.h"

#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace {

class HandlerStack {
public:
    quint64 push(GExceptionHandler handler)
    {
        const std::lock_guard lock(m_mutex);
        const quint64 id = ++m_lastId;
        m_entries.push_back({id, std::move(handler)});
        return id;
    }

    void remove(quint64 id)
    {
        const std::lock_guard lock(m_mutex);
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
            if (it->id == id) {
                m_entries.erase(it);
                return;
            }
        }
    }

    // A copy of the handler on top, so it runs without the lock and may push
    // or pop handlers itself; nullopt when the stack is empty.
    std::optional<GExceptionHandler> top() const
    {
        const std::lock_guard lock(m_mutex);
        if (m_entries.empty())
            return std::nullopt;
        return m_entries.back().handler;
    }

private:
    struct Entry {
        quint64 id;
        GExceptionHandler handler;
    };
    mutable std::mutex m_mutex;
    std::vector<Entry> m_entries;
    quint64 m_lastId = 0;
};

HandlerStack &handlers()
{
    static HandlerStack stack;
    return stack;
}

void showQuietly(const std::exception &error) noexcept
{
    try {
        ShowException(error);
    } catch (...) {
        // Nothing is left to tell it with; the event loop must go on.
    }
}

}  // namespace

void ShowException(const std::exception &error)
{
    if (dynamic_cast<const GAbort *>(&error))
        return;
    const auto *own = dynamic_cast<const GError *>(&error);
    ShowMessage(own ? own->message() : QString::fromUtf8(error.what()));
}

void HandleException(const std::exception &error) noexcept
{
    if (dynamic_cast<const GAbort *>(&error))
        return;
    std::optional<GExceptionHandler> handler;
    try {
        handler = handlers().top();
    } catch (...) {
        // Copying the handler failed (out of memory): fall back to the default.
    }
    if (!handler) {
        showQuietly(error);
        return;
    }
    if (!*handler)
        return;  // an empty handler drops it
    try {
        (*handler)(error);
    } catch (const std::exception &own) {
        showQuietly(own);
    } catch (...) {
        showQuietly(std::runtime_error("Unknown exception"));
    }
}

GExceptionHandlerGuard::GExceptionHandlerGuard(GExceptionHandler handler)
    : m_id(handlers().push(std::move(handler)))
{
}

GExceptionHandlerGuard::~GExceptionHandlerGuard()
{
    handlers().remove(m_id);
}
